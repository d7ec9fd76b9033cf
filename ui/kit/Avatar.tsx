// The user's picture, or their initials on a tinted disc.
import { useAppStore } from "../store/store";
import { LOCAL_KEYS, readLocal } from "../platform/local-storage";
import { displayNameOf, railInitials } from "../features/account/initials";

export function useAvatarInitials(): string {
  const user = useAppStore((s) => s.currentUser);
  return railInitials(displayNameOf(user, readLocal(LOCAL_KEYS.firstName)), user?.email);
}

export function Avatar({ size }: { size: number }) {
  const picture = useAppStore((s) => s.profilePic);
  const initials = useAvatarInitials();
  return (
    <span className="avatar" style={{ width: size, height: size, fontSize: Math.round(size * 0.38) }} aria-hidden="true">
      {picture ? <img src={picture} alt="" width={size} height={size} draggable={false} /> : initials}
    </span>
  );
}
