import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { resolve } from 'node:path';

const root = resolve(__dirname, 'interface/assets');

export default defineConfig({
  root,
  base: '/',
  plugins: [react()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: process.env.QUORVANE_DIST ?? resolve(__dirname, 'build/interface-dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'safari16',
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: (info) =>
          (info.names?.[0] ?? '').endsWith('.css') ? 'assets/index-[hash][extname]' : 'assets/[name][extname]',
      },
    },
  },
  test: {
    root: __dirname,
    include: ['interface/**/*.test.{ts,tsx}'],
    environment: 'happy-dom',
  },
});
