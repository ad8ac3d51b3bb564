// The help of one context: its hints, colour samples and links, in table order.
import type { CSSProperties } from 'react';
import type { Context } from '../../core/contexts';
import { FontIcon } from '../kit/FontIcon';
import { openUrl } from '../kit/openUrl';
import { ContextHelpTable, type HintEntry, type LinkEntry } from './help-table';
import { BACKGROUND_COLOURS, BORDER_COLOURS, STANDARD_BORDER_PX, TEXT_COLOURS } from './help-tokens';
import { HELP_TEXT } from './texts';

function swatchStyle(hint: HintEntry): CSSProperties | undefined {
  const { backgroundColor, borderColor, borderWidth, textColor } = hint;
  const style: CSSProperties = {};
  if (textColor !== undefined) style.color = TEXT_COLOURS[textColor];
  if (backgroundColor !== undefined) style.background = BACKGROUND_COLOURS[backgroundColor];
  if (borderColor !== undefined) {
    style.borderStyle = 'solid';
    style.borderWidth = `${borderWidth ?? STANDARD_BORDER_PX}px`;
    style.borderColor = BORDER_COLOURS[borderColor];
  }
  return Object.keys(style).length === 0 ? undefined : style;
}

function Hint({ hint }: { hint: HintEntry }) {
  const isSwatch = hint.backgroundColor !== undefined || hint.borderColor !== undefined;
  const classes = ['help-hint__text', isSwatch && 'help-hint__text--swatch', hint.rounded && 'help-hint__text--rounded'];
  return (
    <div className="help-hint" data-help-entry="hint">
      <span className="help-hint__icon">
        {hint.icon !== undefined && (
          <FontIcon name={hint.icon} fixedWidth css={hint.iconColor && { color: TEXT_COLOURS[hint.iconColor] }} />
        )}
      </span>
      <span className={classes.filter(Boolean).join(' ')} style={swatchStyle(hint)}>
        {typeof hint.text === 'string'
          ? hint.text
          : hint.text.map((segment, index) => (
              <span key={index} style={segment.textColor && { color: TEXT_COLOURS[segment.textColor] }}>
                {segment.text}
              </span>
            ))}
      </span>
    </div>
  );
}

function HelpLink({ link }: { link: LinkEntry }) {
  const open = () => openUrl(link.url).catch((error: unknown) => console.error(HELP_TEXT.openUrlFailed, error));
  return (
    <button type="button" className="help-link" data-help-entry="link" data-url={link.url} onClick={open}>
      <FontIcon name="link" fixedWidth className="help-link__icon" />
      <span className="help-link__title">{link.title}</span>
      <FontIcon name="arrow-right" fixedWidth className="help-link__arrow" />
    </button>
  );
}

export function HelpContent({ context }: { context: Context }) {
  const content = ContextHelpTable[context].content;
  if (content.length === 0) return <p className="help-empty">{HELP_TEXT.noHelpContent}</p>;
  return (
    <div className="help-content">
      {content.map((entry, index) =>
        entry.type === 'hint' ? <Hint key={index} hint={entry} /> : <HelpLink key={index} link={entry} />,
      )}
    </div>
  );
}
