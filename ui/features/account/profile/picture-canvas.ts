// Turns a chosen image file into the small JPEG data URL kept as the profile picture.
import { PICTURE_QUALITY, pictureSize } from "./picture";

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error("unreadable file")));
    reader.onerror = () => reject(reader.error ?? new Error("unreadable file"));
    reader.readAsDataURL(file);
  });
}

function loadImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("not an image"));
    image.src = source;
  });
}

/** Scales the picture to fit 400 by 400 (never enlarging it) and encodes it as JPEG. */
export async function scaledPictureDataUrl(file: Blob): Promise<string> {
  const image = await loadImage(await readAsDataUrl(file));
  const size = pictureSize(image.naturalWidth, image.naturalHeight);
  if (!size) throw new Error("image has no size");
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("canvas unavailable");
  context.imageSmoothingQuality = "high";
  context.drawImage(image, 0, 0, size.width, size.height);
  return canvas.toDataURL("image/jpeg", PICTURE_QUALITY);
}
