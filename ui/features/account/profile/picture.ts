// Profile pictures are stored small: scaled to fit 400 by 400, never enlarged.

export const PICTURE_MAX_SIDE = 400;
export const PICTURE_QUALITY = 0.85;

export function pictureSize(width: number, height: number): { width: number; height: number } | null {
  if (!(width > 0) || !(height > 0)) return null;
  const scale = Math.min(PICTURE_MAX_SIDE / width, PICTURE_MAX_SIDE / height, 1);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}
