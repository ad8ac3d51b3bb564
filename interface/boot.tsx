// The interface's root view starts.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles/theme.css';
import { App } from './shell/App';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
