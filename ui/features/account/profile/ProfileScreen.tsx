// The profile screen: name and picture, sign out, delete all data, delete account.
import { Check, LogOut, Pencil, Plus, Trash2, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import { Button, IconButton } from "../../../kit/Button";
import { ConfirmDialog, LoadingDialog } from "../../../kit/ConfirmDialog";
import { Field, TextInput } from "../../../kit/fields";
import { PasswordField } from "../../../kit/PasswordField";
import { Spinner } from "../../../kit/Spinner";
import { LOCAL_KEYS, readLocal, writeLocal } from "../../../platform/local-storage";
import { useAppStore } from "../../../store/store";
import { deleteAccount } from "./account-deletion";
import { displayNameOf, profileInitials } from "../initials";
import { scaledPictureDataUrl } from "./picture-canvas";
import { fetchUser, signOut, updateFirstName } from "../services";
import "./profile.css";

const NAME_MAX_LENGTH = 24;

type Dialog = "sign-out" | "delete-data" | "delete-account" | null;

/** Fetches the user now and whenever the window regains focus; reports the sign-in provider. */
function useFreshUser(): boolean | null {
  const [isGoogle, setIsGoogle] = useState<boolean | null>(null);
  useEffect(() => {
    let live = true;
    const refresh = async (first: boolean) => {
      try {
        const user = await fetchUser();
        if (!live) return;
        if (first) setIsGoogle(user.app_metadata?.provider === "google");
        useAppStore.getState().setUser(user);
      } catch {
        if (live && first) setIsGoogle(false);
      }
    };
    void refresh(true);
    const onFocus = () => void refresh(false);
    window.addEventListener("focus", onFocus);
    return () => {
      live = false;
      window.removeEventListener("focus", onFocus);
    };
  }, []);
  return isGoogle;
}

function ProfilePicture({ picture, initials, onPick }: { picture: string | null; initials: string; onPick(file: File): void }) {
  const input = useRef<HTMLInputElement>(null);
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (file) onPick(file);
  };
  return (
    <div className="profile-avatar-wrap">
      <div className="profile-avatar" aria-hidden={picture ? undefined : "true"}>
        {picture ? <img src={picture} alt="Profile picture" /> : <span>{initials}</span>}
      </div>
      <button type="button" className="profile-avatar-plus" aria-label="Change profile picture" title="Change profile picture" onClick={() => input.current?.click()}>
        <Plus size={16} />
      </button>
      <input ref={input} type="file" accept="image/*" hidden onChange={chosen} data-testid="profile-picture-input" />
    </div>
  );
}

interface NameEditorProps {
  text: string;
  onText(text: string): void;
  onDone(name: string | null): void;
}

function NameEditor({ text, onText: setText, onDone }: NameEditorProps) {
  const [saving, setSaving] = useState(false);

  const save = async () => {
    const name = text.trim();
    if (!name || saving) return;
    writeLocal(LOCAL_KEYS.firstName, name);
    setSaving(true);
    try {
      const user = await updateFirstName(name);
      if (user) useAppStore.getState().setUser(user);
      onDone(name);
      useAppStore.getState().showToast("Name updated");
    } catch {
      useAppStore.getState().showToast("Failed to save name");
    } finally {
      setSaving(false);
    }
  };

  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void save();
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onDone(null);
    }
  };

  return (
    <div className="profile-name-edit">
      <TextInput
        aria-label="Display name"
        placeholder="Name"
        maxLength={NAME_MAX_LENGTH}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKey}
        disabled={saving}
        autoFocus
      />
      <Button variant="primary" size="lg" onClick={() => void save()} disabled={saving || !text.trim()}>
        {saving ? <Spinner size={15} /> : <Check size={15} />}
        <span>{saving ? "Saving..." : "Save"}</span>
      </Button>
      <Button variant="quiet" size="lg" onClick={() => onDone(null)} disabled={saving}>
        <X size={15} />
        <span>Cancel</span>
      </Button>
    </div>
  );
}

function DeleteAccountDialog({ isGoogle, onClose }: { isGoogle: boolean; onClose(): void }) {
  const [confirmation, setConfirmation] = useState("");
  const [running, setRunning] = useState(false);
  const ready = isGoogle ? confirmation === "DELETE" : confirmation.trim() !== "";

  const confirm = async () => {
    if (!ready || running) return;
    setRunning(true);
    try {
      const done = await deleteAccount({ password: isGoogle ? null : confirmation });
      if (done) onClose();
    } finally {
      setRunning(false);
    }
  };

  const onKey = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void confirm();
    }
  };

  return (
    <ConfirmDialog
      title="Delete account?"
      message="This will permanently delete your account and all your data. This cannot be undone."
      confirmLabel="Delete account"
      busy={running}
      busyLabel="Deleting..."
      confirmDisabled={!ready}
      onConfirm={() => void confirm()}
      onCancel={() => !running && onClose()}
    >
      <Field label={isGoogle ? "Type DELETE to confirm" : "Enter your password to confirm"}>
        {isGoogle ? (
          <TextInput placeholder="DELETE" value={confirmation} onChange={(event) => setConfirmation(event.target.value)} onKeyDown={onKey} disabled={running} autoFocus />
        ) : (
          <PasswordField
            placeholder="Password"
            value={confirmation}
            onValueChange={setConfirmation}
            onKeyDown={onKey}
            disabled={running}
            autoFocus
            autoComplete="current-password"
          />
        )}
      </Field>
    </ConfirmDialog>
  );
}

export function ProfileScreen() {
  const user = useAppStore((state) => state.currentUser);
  const picture = useAppStore((state) => state.profilePic);
  const isGoogle = useFreshUser();
  const [editing, setEditing] = useState(false);
  const [editText, setEditText] = useState("");
  const [localName, setLocalName] = useState(() => readLocal(LOCAL_KEYS.firstName));
  const [dialog, setDialog] = useState<Dialog>(null);
  const closeDialog = useCallback(() => setDialog(null), []);

  if (!user) return null;
  const email = user.email ?? "";
  const name = displayNameOf(user, localName);

  const pickPicture = async (file: File) => {
    try {
      useAppStore.getState().setProfilePic(await scaledPictureDataUrl(file));
    } catch (error) {
      console.warn("[profile] picture could not be used:", error);
    }
  };

  const confirmSignOut = async () => {
    try {
      await signOut();
    } catch (error) {
      console.warn("[profile] sign out failed:", error);
    }
    const store = useAppStore.getState();
    store.setUser(null);
    store.setStudySession(null);
    setDialog(null);
    store.navigateTo("screen-auth");
    store.showToast("Signed out");
  };

  const confirmDeleteData = () => {
    const store = useAppStore.getState();
    store.resetData();
    setDialog(null);
    store.showToast("All data deleted");
  };

  return (
    <div className="profile" data-testid="screen-profile">
      <h1 className="profile-title">Profile</h1>
      <section className="profile-panel profile-top">
        <ProfilePicture picture={picture} initials={profileInitials(editing ? editText : name, email)} onPick={(file) => void pickPicture(file)} />
        <div className="profile-identity">
          {editing ? (
            <NameEditor
              text={editText}
              onText={setEditText}
              onDone={(saved) => {
                if (saved !== null) setLocalName(saved);
                setEditing(false);
              }}
            />
          ) : (
            <div className="profile-name-row">
              <span className={name ? "profile-name" : "profile-name profile-name-empty"}>{name || "Add your name"}</span>
              <IconButton
                label="Edit name"
                titled
                size="sm"
                onClick={() => {
                  setEditText(name);
                  setEditing(true);
                }}
              >
                <Pencil size={15} />
              </IconButton>
            </div>
          )}
          <span className="profile-email">{email}</span>
        </div>
      </section>

      <h2 className="profile-section-title">Account</h2>
      <section className="profile-panel profile-rows">
        <div className="profile-row">
          <div>
            <div className="profile-row-title">Sign out</div>
            <div className="profile-row-hint">{email}</div>
          </div>
          <Button variant="outline" size="lg" onClick={() => setDialog("sign-out")}>
            <LogOut size={15} />
            <span>Sign out</span>
          </Button>
        </div>
        <div className="profile-row">
          <div>
            <div className="profile-row-title">Delete all data</div>
            <div className="profile-row-hint">Permanently remove all decks, cards, and study history.</div>
          </div>
          <Button variant="danger-soft" size="lg" onClick={() => setDialog("delete-data")}>
            <Trash2 size={15} />
            <span>Delete</span>
          </Button>
        </div>
        <div className="profile-row">
          <div>
            <div className="profile-row-title">Delete account</div>
            <div className="profile-row-hint">Permanently delete your account and all associated data.</div>
          </div>
          <Button variant="danger-soft" size="lg" onClick={() => setDialog("delete-account")}>
            <Trash2 size={15} />
            <span>Delete account</span>
          </Button>
        </div>
      </section>

      {dialog === "sign-out" && (
        <ConfirmDialog
          title="Sign out?"
          message="You'll need to sign in again to access your account."
          confirmLabel="Sign out"
          icon={false}
          onConfirm={() => void confirmSignOut()}
          onCancel={closeDialog}
        />
      )}
      {dialog === "delete-data" && (
        <ConfirmDialog
          title="Delete all data?"
          message="This will permanently remove all your decks, cards, and study history. This cannot be undone."
          confirmLabel="Delete everything"
          onConfirm={confirmDeleteData}
          onCancel={closeDialog}
        />
      )}
      {dialog === "delete-account" &&
        (isGoogle === null ? (
          <LoadingDialog onCancel={closeDialog} />
        ) : (
          <DeleteAccountDialog isGoogle={isGoogle} onClose={closeDialog} />
        ))}
    </div>
  );
}
