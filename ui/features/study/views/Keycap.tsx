// A key shown in the study views' hints, such as "space" or "Enter".
export const Keycap = ({ children }: { children: string }) => <kbd className="keycap">{children}</kbd>;
