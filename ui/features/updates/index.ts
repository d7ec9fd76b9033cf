// Updates: the check after the document is loaded and the dialog that offers,
// downloads and installs a newer version, drawn by the application root.
export { UpdateHost, type UpdateHostProps } from "./UpdateHost";
