export { Switch, type SwitchProps } from "./Switch";
export { Segmented, type SegmentedOption, type SegmentedProps } from "./Segmented";
export { Stepper, type StepperProps } from "./Stepper";
export { TimePicker, type TimePickerProps } from "./TimePicker";
export { formatMinutesSeconds } from "./stepper";
