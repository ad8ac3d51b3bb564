// Every exact text of the MQTT sender and its settings panel.

export const MQTT_TEXTS = {
  // The sender
  sendFailed: 'Failed to send images via MQTT:',
  failurePrefix: 'MQTT printing failed: ',
  noContext: 'Could not create 2d context',
  paperDimensions: 'Paper dimensions:',
  sent: (count: number) => `Successfully sent ${count} messages via MQTT`,

  // The panel
  brokerUrl: 'Broker URL',
  brokerUrlDescription: 'Enter the MQTT broker address (e.g., mqtts://host:1883)',
  brokerUrlPlaceholder: 'mqtt://host:1883',
  brokerUrlTitle: 'MQTT broker url',
  topic: 'Topic',
  topicDescription: 'The MQTT topic where print messages will be published',
  topicPlaceholder: 'todos/print',
  topicTitle: 'MQTT topic',
  qos: 'QoS',
  qosDescription: 'Quality of Service level for message delivery reliability',
  retain: 'Retain',
  retainDescription: 'Keep the last message on the broker for new subscribers',
  username: 'Username',
  usernameDescription: 'Optional username for MQTT broker authentication',
  usernamePlaceholder: 'username',
  usernameTitle: 'MQTT username',
  password: 'Password',
  passwordDescription: 'Optional password for MQTT broker authentication',
  passwordPlaceholder: 'password',
  passwordTitle: 'MQTT password',
  template: 'JSON Template',
  templateDescription: 'Customize the JSON payload structure using available variables',
  templatePlaceholder: 'Enter your custom JSON template...',
  availableVariables: 'Available variables:',
} as const;

/** The QoS choices of the panel. */
export const QOS_OPTIONS = [
  { label: 'QoS 0', value: 0 },
  { label: 'QoS 1', value: 1 },
  { label: 'QoS 2', value: 2 },
] as const;

/** The template's placeholders as the panel lists them, with their help texts. */
export const TEMPLATE_VARIABLES = [
  { variable: '${image_base64}', help: ' - Base64 encoded PNG image' },
  { variable: '${paper_width_mm}', help: ' - Paper width in millimeters' },
  { variable: '${paper_height_mm}', help: ' - Paper height in millimeters' },
  { variable: '${timestamp}', help: ' - Current timestamp in milliseconds' },
] as const;
