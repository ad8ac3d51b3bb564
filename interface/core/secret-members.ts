// The settings members that are secrets, kept in the credential store rather than in the settings file.
import type { SettingKey } from './settings-schema';

export interface SecretMember {
  /** The top-level setting that holds it. */
  setting: SettingKey;
  /** Its path inside the setting's value; the last name is the secret text. */
  path: readonly string[];
  /** Its key in the credential store. */
  key: string;
  /** The name the desktop's keyring shows for it. */
  label: string;
  /** What the user calls it. */
  name: string;
}

export const SECRET_MEMBERS: readonly SecretMember[] = [
  {
    setting: 'printing',
    path: ['mqtt', 'auth', 'password'],
    key: 'printing.mqtt.auth.password',
    label: 'Quorvane MQTT password',
    name: 'MQTT password',
  },
];
