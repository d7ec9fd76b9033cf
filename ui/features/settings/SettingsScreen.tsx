// The settings screen: every preference as a row writing at once, where the
// data file lives and its backups, help, and the footer with the version and
// reviews logged.
import { useState } from "react";
import { AnimatePresence } from "motion/react";
import { ChevronRight, HardDrive, Keyboard } from "lucide-react";
import { Button, LinkButton } from "../../kit/Button";
import { Segmented, Stepper, Switch, TimePicker, formatMinutesSeconds } from "../../kit/controls";
import { OverlayPortal } from "../../kit/OverlayPortal";
import { ThemeButton } from "../../kit/ThemeButton";
import { REMINDER_PERMISSION_DENIED } from "../../model/reminders";
import {
  AUTO_ADVANCE_ROW,
  DAILY_REMINDER_ROW,
  DATA_AFTER_PATH,
  DATA_BEFORE_PATH,
  DATA_TITLE,
  FLIP_STYLE_OPTIONS,
  FLIP_STYLE_ROW,
  NEW_CARDS_ROW,
  REDUCE_MOTION_ROW,
  REMINDER_TIME_ROW,
  SESSION_SIZE_ROW,
  SETTINGS_SECTIONS,
  SETTINGS_TITLE,
  SHORTCUTS_BUTTON,
  SHORTCUTS_HINT,
  SHORTCUTS_LABEL,
  SHUFFLE_ROW,
  SOUND_EFFECTS_ROW,
  SPEED_TIMER_ROW,
  STUDY_MODE_OPTIONS,
  STUDY_MODE_ROW,
  THEME_ROW,
  WHATS_NEW_LABEL,
  dataFilePath,
  footerVersion,
  reviewsLogged,
  settingsShown,
  whatsNewHint,
  type StepperRow,
} from "../../model/settings";
import type { Settings } from "../../model/types";
import { CHANGE_LOG, newestEntry } from "../../model/whats-new";
import { runtimeConfig } from "../../platform/runtime-config";
import { useAppStore } from "../../store/store";
import { BACKUPS_HINT, BACKUPS_LABEL } from "../../model/backups";
import { BackupList, OpenBackupsFolderButton } from "../backups";
import { WhatsNewDialog } from "../onboarding";
import { cancelReminder, scheduleReminder } from "../reminders";
import { SettingsRow, SettingsSection } from "./SettingsSection";
import "./settings.css";

const [APPEARANCE, STUDY, NOTIFICATIONS, DATA, HELP] = SETTINGS_SECTIONS;
/** The version the screen announces: the newest entry of the change log. */
const NEWEST_VERSION = newestEntry(CHANGE_LOG)?.version ?? "";

const update = (partial: Partial<Settings>) => useAppStore.getState().updateSettings(partial);
const toastDenied = () => useAppStore.getState().showToast(REMINDER_PERMISSION_DENIED);

function StepperSetting({ row, value, onChange, format }: { row: StepperRow; value: number; onChange(value: number): void; format?(value: number): string }) {
  return (
    <SettingsRow label={row.label} hint={row.hint}>
      <Stepper value={value} onChange={onChange} min={row.min} max={row.max} step={row.step} label={row.label} format={format} />
    </SettingsRow>
  );
}

function SwitchSetting({ row, checked, onChange }: { row: { label: string; hint: string }; checked: boolean; onChange(on: boolean): void }) {
  return (
    <SettingsRow label={row.label} hint={row.hint}>
      <Switch checked={checked} onChange={onChange} label={row.label} />
    </SettingsRow>
  );
}

export function SettingsScreen() {
  const settings = useAppStore((s) => s.appData?.settings);
  const totalReviewed = useAppStore((s) => s.appData?.stats.totalReviewed);
  const [whatsNewOpen, setWhatsNewOpen] = useState(false);
  const shown = settingsShown(settings);
  const config = runtimeConfig();
  const path = dataFilePath(config?.dataDir, config?.homeDir);

  const switchReminder = (on: boolean) => {
    update({ notifications: on });
    if (on) void scheduleReminder(shown.notificationTime, toastDenied);
    else cancelReminder();
  };
  const changeReminderTime = (time: string) => {
    update({ notificationTime: time });
    void scheduleReminder(time, toastDenied);
  };

  return (
    <div className="page settings">
      <header className="page-header">
        <h1 className="page-title">{SETTINGS_TITLE}</h1>
      </header>

      <SettingsSection title={APPEARANCE.title} delayMs={APPEARANCE.delayMs}>
        <SettingsRow label={THEME_ROW.label} hint={THEME_ROW.hint}>
          <ThemeButton onThemeChange={(theme) => update({ theme })} />
        </SettingsRow>
        <SwitchSetting row={REDUCE_MOTION_ROW} checked={shown.reduceMotion} onChange={(reduceMotion) => update({ reduceMotion })} />
      </SettingsSection>

      <SettingsSection title={STUDY.title} delayMs={STUDY.delayMs}>
        <StepperSetting row={SESSION_SIZE_ROW} value={shown.dailyGoal} onChange={(dailyGoal) => update({ dailyGoal })} />
        <StepperSetting row={NEW_CARDS_ROW} value={shown.newCardsPerDay} onChange={(newCardsPerDay) => update({ newCardsPerDay })} />
        <SettingsRow label={STUDY_MODE_ROW.label} hint={STUDY_MODE_ROW.hint}>
          <Segmented
            options={STUDY_MODE_OPTIONS}
            value={shown.defaultStudyMode}
            onChange={(defaultStudyMode) => update({ defaultStudyMode })}
            label={STUDY_MODE_ROW.label}
          />
        </SettingsRow>
        <StepperSetting
          row={SPEED_TIMER_ROW}
          value={shown.speedRoundSpeed}
          onChange={(speedRoundSpeed) => update({ speedRoundSpeed })}
          format={formatMinutesSeconds}
        />
        <SwitchSetting row={SHUFFLE_ROW} checked={shown.shuffle} onChange={(shuffle) => update({ shuffle })} />
        <SwitchSetting row={AUTO_ADVANCE_ROW} checked={shown.autoAdvance} onChange={(autoAdvance) => update({ autoAdvance })} />
        <SettingsRow label={FLIP_STYLE_ROW.label} hint={FLIP_STYLE_ROW.hint}>
          <Segmented options={FLIP_STYLE_OPTIONS} value={shown.flipStyle} onChange={(flipStyle) => update({ flipStyle })} label={FLIP_STYLE_ROW.label} />
        </SettingsRow>
      </SettingsSection>

      <SettingsSection title={NOTIFICATIONS.title} delayMs={NOTIFICATIONS.delayMs}>
        <SwitchSetting row={DAILY_REMINDER_ROW} checked={shown.notifications} onChange={switchReminder} />
        {shown.notifications && (
          <SettingsRow label={REMINDER_TIME_ROW.label} hint={REMINDER_TIME_ROW.hint}>
            <TimePicker value={shown.notificationTime} onChange={changeReminderTime} label={REMINDER_TIME_ROW.label} />
          </SettingsRow>
        )}
        <SwitchSetting row={SOUND_EFFECTS_ROW} checked={shown.soundEffects} onChange={(soundEffects) => update({ soundEffects })} />
      </SettingsSection>

      <SettingsSection title={DATA.title} delayMs={DATA.delayMs}>
        <div className="settings-data">
          <span className="settings-data-icon" aria-hidden="true">
            <HardDrive size={18} strokeWidth={2} />
          </span>
          <div>
            <div className="settings-row-label">{DATA_TITLE}</div>
            <p className="settings-data-text">
              {DATA_BEFORE_PATH} <code className="settings-data-path">{path}</code>
              {DATA_AFTER_PATH}
            </p>
          </div>
        </div>
        <SettingsRow label={BACKUPS_LABEL} hint={BACKUPS_HINT}>
          <OpenBackupsFolderButton />
        </SettingsRow>
        <BackupList />
      </SettingsSection>

      <SettingsSection title={HELP.title} delayMs={HELP.delayMs}>
        <SettingsRow label={WHATS_NEW_LABEL} hint={whatsNewHint(NEWEST_VERSION)}>
          <Button variant="outline" className="settings-version-button" onClick={() => setWhatsNewOpen(true)}>
            <span>{NEWEST_VERSION}</span>
            <ChevronRight size={15} aria-hidden="true" />
          </Button>
        </SettingsRow>
        <SettingsRow label={SHORTCUTS_LABEL} hint={SHORTCUTS_HINT}>
          <Button variant="outline" onClick={() => useAppStore.getState().setShortcutsModalOpen(true)}>
            <Keyboard size={15} aria-hidden="true" />
            <span>{SHORTCUTS_BUTTON}</span>
          </Button>
        </SettingsRow>
      </SettingsSection>

      <footer className="settings-footer">
        <LinkButton className="settings-footer-version" onClick={() => setWhatsNewOpen(true)}>
          {footerVersion(NEWEST_VERSION)}
        </LinkButton>
        <span className="settings-footer-reviews">{reviewsLogged(totalReviewed)}</span>
      </footer>

      <OverlayPortal>
        <AnimatePresence>{whatsNewOpen && <WhatsNewDialog key="whats-new" onClose={() => setWhatsNewOpen(false)} />}</AnimatePresence>
      </OverlayPortal>
    </div>
  );
}
