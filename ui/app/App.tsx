// The application root: the side rail beside the current screen, the splash
// screen while starting, the global keys, the overlays and the toasts.
import { useEffect, useLayoutEffect, useState } from "react";
import { AnimatePresence } from "motion/react";
import { AppearanceProvider } from "../kit/appearance";
import { SCREEN_OVERLAY_LAYER } from "../kit/OverlayPortal";
import { applyTheme } from "../kit/theme";
import { useAppStore } from "../store/store";
import { CommandPalette } from "./CommandPalette";
import { ErrorGuard } from "./ErrorGuard";
import { CreateDeckDialog } from "../features/decks";
import { OnboardingHost, WhatsNewHost } from "../features/onboarding";
import { useDailyReminder } from "../features/reminders";
import { StudyPickerHost } from "../features/study";
import { UpdateHost } from "../features/updates";
import { screenHasRail } from "./rail";
import { startRoot } from "./root-startup";
import { ScreenHost } from "./ScreenHost";
import { ShortcutsDialog } from "./ShortcutsDialog";
import { BareRail, SideRail } from "./SideRail";
import { Splash } from "./Splash";
import { TEST_FAULTS_ENABLED, TestFaultGate } from "./test-faults";
import { Toasts } from "./Toasts";
import { useAppearance } from "./use-appearance";
import { useGlobalKeys } from "./use-global-keys";

/**
 * Whether a found update must wait: while the interface is still starting
 * (until then it is not known whether the release notes are due) and while
 * any other root dialog is open or about to open, so that the offer never
 * pops up over the introduction, the release notes or a dialog the user opened.
 */
function useUpdateHeld(introOpen: boolean, notesOpen: boolean): boolean {
  const starting = useAppStore((s) => s.screen === "screen-splash");
  const storeDialogOpen = useAppStore((s) => s.newDeckModalOpen || s.commandPaletteOpen || s.shortcutsModalOpen || s.studyPicker !== null);
  return starting || introOpen || notesOpen || storeDialogOpen;
}

/** Applies the theme setting once loaded and on every change, before the browser paints the change. */
function useThemeSetting(): void {
  const loadedTheme = useAppStore((s) => (s.isDataLoaded ? s.appData?.settings.theme : undefined));
  useLayoutEffect(() => {
    if (loadedTheme === "dark" || loadedTheme === "light") applyTheme(loadedTheme);
  }, [loadedTheme]);
}

export function App() {
  const screen = useAppStore((s) => s.screen);
  const paletteOpen = useAppStore((s) => s.commandPaletteOpen);
  const shortcutsOpen = useAppStore((s) => s.shortcutsModalOpen);
  const newDeckOpen = useAppStore((s) => s.newDeckModalOpen);
  const appearance = useAppearance();
  const [introOpen, setIntroOpen] = useState(false);
  const [notesOpen, setNotesOpen] = useState(false);
  const updateHeld = useUpdateHeld(introOpen, notesOpen);

  useEffect(() => startRoot(), []);
  useThemeSetting();
  useGlobalKeys();
  useDailyReminder();

  const withRail = screenHasRail(screen);

  return (
    <AppearanceProvider value={appearance}>
      <div className={`kivora-app${appearance.reduceMotion ? " reduce-motion" : ""}`} data-theme={appearance.theme}>
        <div className="app-backdrop" aria-hidden="true" />
        {screen === "screen-splash" ? (
          <Splash />
        ) : (
          <div className="app-frame" data-rail={withRail}>
            {withRail && (
              <ErrorGuard fallback={() => <BareRail />}>
                {TEST_FAULTS_ENABLED && <TestFaultGate name="rail" />}
                <SideRail />
              </ErrorGuard>
            )}
            <main className="app-main">
              <ScreenHost />
            </main>
          </div>
        )}
        <div id={SCREEN_OVERLAY_LAYER} />
        <AnimatePresence>{newDeckOpen && <CreateDeckDialog key="new-deck" />}</AnimatePresence>
        <StudyPickerHost />
        {/* Below the palette and the shortcuts, which the user may open while it is shown. */}
        <UpdateHost held={updateHeld} />
        <AnimatePresence>{shortcutsOpen && <ShortcutsDialog key="shortcuts" />}</AnimatePresence>
        <AnimatePresence>{paletteOpen && <CommandPalette key="palette" />}</AnimatePresence>
        <WhatsNewHost onOpenChange={setNotesOpen} />
        {/* Last of the dialogs: onboarding lies above all of them. */}
        <OnboardingHost onOpenChange={setIntroOpen} />
        <Toasts />
      </div>
    </AppearanceProvider>
  );
}
