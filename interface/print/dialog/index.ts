// The print dialog the shell mounts.
export { PrintDialog } from './PrintDialog';
