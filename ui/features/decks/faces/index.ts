// Card faces and card text with math, for every place a card is shown.
export { CardFace, CardText, type CardFaceProps, type CardTextProps } from "./CardFace";
