// The interface's root starts.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles/theme.css';
import { StartRoot } from './shell/StartRoot';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <StartRoot />
  </StrictMode>,
);
