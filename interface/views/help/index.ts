// The contextual help the application shell mounts.
export { HelpPanel } from './HelpPanel';
