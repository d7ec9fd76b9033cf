// A picture on a disc, or initials on the tinted disc when there is none.
export interface AvatarProps {
  size: number;
  picture: string | null;
  initials: string;
}

export function Avatar({ size, picture, initials }: AvatarProps) {
  return (
    <span className="avatar" style={{ width: size, height: size, fontSize: Math.round(size * 0.38) }} aria-hidden="true">
      {picture ? <img src={picture} alt="" width={size} height={size} draggable={false} /> : initials}
    </span>
  );
}
