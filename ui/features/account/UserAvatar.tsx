// The signed-in user's avatar: the profile picture, or the rail's initials.
import { Avatar } from "../../kit/Avatar";
import { LOCAL_KEYS, readLocal } from "../../platform/local-storage";
import { useAppStore } from "../../store/store";
import { displayNameOf, railInitials } from "./initials";

function useAvatarInitials(): string {
  const user = useAppStore((s) => s.currentUser);
  return railInitials(displayNameOf(user, readLocal(LOCAL_KEYS.firstName)), user?.email);
}

export function UserAvatar({ size }: { size: number }) {
  const picture = useAppStore((s) => s.profilePic);
  return <Avatar size={size} picture={picture} initials={useAvatarInitials()} />;
}
