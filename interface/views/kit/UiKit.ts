// The kit every dialog and panel is built from, as one object.

import { Button } from './Button';
import { ConfirmDialog } from './ConfirmDialog';
import { Dialog } from './Dialog';
import { Footer } from './Footer';
import { Header } from './Header';
import { Icon } from './Icon';
import { Kbd } from './Kbd';
import { EmptyState, PopupContainer, Separator } from './Layout';
import { Link } from './Link';
import { SearchInput } from './SearchInput';
import { Description, ErrorText, Label, SectionHeader, Text } from './Typography';

export const UiKit = {
  Dialog,
  ConfirmDialog,
  Header,
  Footer,
  SectionHeader,
  EmptyState,
  SearchInput,
  Button,
  Text,
  Label,
  Description,
  Error: ErrorText,
  Link,
  Icon,
  Separator,
  PopupContainer,
  Kbd,
} as const;
