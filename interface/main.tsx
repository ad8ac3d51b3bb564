import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles/theme.css';
import { App } from './shell/App';
import { initErrorReporting } from './system/error-reporting';

initErrorReporting();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
