// The panel of the MQTT mode: broker, topic, quality of service, retain,
// credentials and the message template. It only edits settings; the password
// reaches the credential store through the settings store.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import type { PrintingSettings } from '../../core/settings-schema';
import { Separator } from '../../views/kit/Layout';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { SelectSettingRow, SwitchSettingRow } from '../settings/SettingRows';
import { SettingsTextField } from '../settings/SettingsTextField';
import { MQTT_TEXTS, QOS_OPTIONS, TEMPLATE_VARIABLES } from './texts';
import './mqtt-settings.css';

type Mqtt = PrintingSettings['mqtt'];
type Auth = NonNullable<Mqtt['auth']>;

const MQTT = ['mqtt'];
const NO_AUTH: Auth = { username: '', password: '' };

export const MqttSettingsPanel = observer(function MqttSettingsPanel() {
  const { configuration } = useRootStore();
  const mqtt = configuration.get('printing').mqtt as Partial<Mqtt> | undefined;
  const write = (fields: Partial<Mqtt>) => configuration.updatePrintingMqtt(fields);
  // Either field writes a whole record: the stored one with the edited field replaced.
  const writeAuth = (field: keyof Auth, value: string) => write({ auth: { ...(mqtt?.auth ?? NO_AUTH), [field]: value } });

  return (
    <div className="print-settings__panel" data-panel="mqtt">
      <SettingsRow label={MQTT_TEXTS.brokerUrl} description={MQTT_TEXTS.brokerUrlDescription}>
        <SettingsTextField
          value={mqtt?.brokerUrl}
          onChange={(brokerUrl) => write({ brokerUrl })}
          placeholder={MQTT_TEXTS.brokerUrlPlaceholder}
          title={MQTT_TEXTS.brokerUrlTitle}
        />
      </SettingsRow>
      <SettingsRow label={MQTT_TEXTS.topic} description={MQTT_TEXTS.topicDescription}>
        <SettingsTextField
          value={mqtt?.topic}
          onChange={(topic) => write({ topic })}
          placeholder={MQTT_TEXTS.topicPlaceholder}
          title={MQTT_TEXTS.topicTitle}
        />
      </SettingsRow>
      <SelectSettingRow<number>
        label={MQTT_TEXTS.qos}
        description={MQTT_TEXTS.qosDescription}
        path={MQTT}
        field="qos"
        value={mqtt?.qos ?? 0}
        options={QOS_OPTIONS}
        write={(fields) => write({ qos: Number(fields.qos) as Mqtt['qos'] })}
      />
      <SwitchSettingRow
        label={MQTT_TEXTS.retain}
        description={MQTT_TEXTS.retainDescription}
        path={MQTT}
        field="retain"
        checked={mqtt?.retain ?? false}
        write={write}
      />
      <SettingsRow label={MQTT_TEXTS.username} description={MQTT_TEXTS.usernameDescription}>
        <SettingsTextField
          value={mqtt?.auth?.username}
          onChange={(username) => writeAuth('username', username)}
          placeholder={MQTT_TEXTS.usernamePlaceholder}
          title={MQTT_TEXTS.usernameTitle}
        />
      </SettingsRow>
      <SettingsRow label={MQTT_TEXTS.password} description={MQTT_TEXTS.passwordDescription}>
        <SettingsTextField
          type="password"
          value={mqtt?.auth?.password}
          onChange={(password) => writeAuth('password', password)}
          placeholder={MQTT_TEXTS.passwordPlaceholder}
          title={MQTT_TEXTS.passwordTitle}
        />
      </SettingsRow>
      <Separator />
      <SettingsRow label={MQTT_TEXTS.template} description={MQTT_TEXTS.templateDescription}>
        <div className="mqtt-template">
          <textarea
            className="mqtt-template__text mono"
            value={mqtt?.jsonTemplate ?? ''}
            onChange={(event) => write({ jsonTemplate: event.currentTarget.value })}
            placeholder={MQTT_TEXTS.templatePlaceholder}
            aria-label={MQTT_TEXTS.template}
            spellCheck={false}
            autoComplete="off"
            autoCorrect="off"
            autoCapitalize="off"
          />
          <div className="mqtt-template__variables">
            <div>{MQTT_TEXTS.availableVariables}</div>
            {TEMPLATE_VARIABLES.map(({ variable, help }) => (
              <div key={variable}>
                • <code className="mono">{variable}</code>
                {help}
              </div>
            ))}
          </div>
        </div>
      </SettingsRow>
    </div>
  );
});
