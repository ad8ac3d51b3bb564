// The exported file's name and path.
import { TEXT } from './texts';

const two = (n: number) => String(n).padStart(2, '0');

/** "quorvane-" + local year-month-day-hour-minute-second + ".pdf". */
export function exportFileName(at: Date): string {
  const stamp = [at.getFullYear(), two(at.getMonth() + 1), two(at.getDate()), two(at.getHours()), two(at.getMinutes()), two(at.getSeconds())];
  return TEXT.fileNamePrefix + stamp.join('-') + TEXT.fileNameSuffix;
}

/** The folder joined with the name; an empty folder gives the bare name. */
export function outputPath(folder: string, name: string): string {
  if (folder === '') return name;
  return folder.endsWith('/') || folder.endsWith('\\') ? folder + name : `${folder}/${name}`;
}
