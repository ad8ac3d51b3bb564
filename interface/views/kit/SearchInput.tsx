// Search row: the search icon and a borderless field with the typing aids switched off.

import { useEffect, useRef, type KeyboardEventHandler } from 'react';
import { FontIcon } from './FontIcon';
import { SEARCH_PLACEHOLDER } from './texts';
import { SEARCH_FOCUS_DELAY_MS } from './timings';
import './kit.css';

export interface SearchInputProps {
  value: string;
  onValueChange: (value: string) => void;
  onKeyDown?: KeyboardEventHandler<HTMLInputElement>;
  placeholder?: string;
  autoFocus?: boolean;
}

export function SearchInput({ value, onValueChange, onKeyDown, placeholder = SEARCH_PLACEHOLDER, autoFocus = false }: SearchInputProps) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!autoFocus) return;
    const timer = setTimeout(() => input.current?.focus(), SEARCH_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [autoFocus]);
  return (
    <div className="kit-search">
      <FontIcon name="search" fixedWidth className="kit-search__icon" />
      <input
        ref={input}
        className="kit-search__input"
        type="text"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onValueChange(event.target.value)}
        onKeyDown={onKeyDown}
        spellCheck={false}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
      />
    </div>
  );
}
