import { defineConfig, type Plugin } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { extname, resolve } from 'node:path';
import { keepGlyphs } from './interface/views/kit/iconSheets';

const root = resolve(__dirname, 'interface/assets');

// The icon font's style sheets (with only the glyphs the views draw) and font files, served and
// emitted apart, so that the start page links them as separate sheets (`interface/assets/index.html`).
const ICON_FONT_PACKAGE = resolve(__dirname, 'node_modules/@fortawesome/fontawesome-free');
const ICON_FONT_URL = 'assets/icons/';
const ICON_FONT_FILES = [
  'css/fontawesome.min.css',
  'css/brands.min.css',
  'css/solid.min.css',
  'css/regular.min.css',
  'webfonts/fa-brands-400.woff2',
  'webfonts/fa-solid-900.woff2',
  'webfonts/fa-regular-400.woff2',
];
const ICON_FONT_TYPES: Record<string, string> = { '.css': 'text/css', '.woff2': 'font/woff2' };

/** A file of the icon font as the page gets it. */
function iconFontFile(file: string): Buffer | string {
  const bytes = readFileSync(resolve(ICON_FONT_PACKAGE, file));
  return extname(file) === '.css' ? keepGlyphs(bytes.toString('utf8')) : bytes;
}

function iconFont(): Plugin {
  return {
    name: 'quorvane-icon-font',
    configureServer(server) {
      server.middlewares.use(`/${ICON_FONT_URL}`, (req, res, next) => {
        const file = (req.url ?? '').split('?')[0].replace(/^\//, '');
        if (!ICON_FONT_FILES.includes(file)) return next();
        res.setHeader('Content-Type', ICON_FONT_TYPES[extname(file)]);
        res.end(iconFontFile(file));
      });
    },
    generateBundle() {
      for (const file of ICON_FONT_FILES) {
        this.emitFile({
          type: 'asset',
          fileName: ICON_FONT_URL + file,
          source: iconFontFile(file),
        });
      }
    },
  };
}

// The code the start-up chain loads after the first script (the app with its store, then the
// shell), by module. Its chunks are asked for as the start page is read: asked for later, they
// would wait behind the start-up document's text, whose transfer starts meanwhile.
const START_UP_MODULES = ['interface/shell/App.tsx', 'interface/shell/AppShell.tsx'];

function startUpPreload(): Plugin {
  return {
    name: 'quorvane-start-up-preload',
    transformIndexHtml: {
      order: 'post',
      handler(html, { bundle }) {
        if (!bundle) return html;
        const chunks = new Map(
          Object.values(bundle).flatMap((output) => (output.type === 'chunk' ? [[output.fileName, output] as const] : [])),
        );
        const files = new Set<string>();
        const add = (fileName: string) => {
          const chunk = chunks.get(fileName);
          if (chunk === undefined || chunk.isEntry || files.has(fileName)) return;
          files.add(fileName);
          chunk.imports.forEach(add);
        };
        for (const chunk of chunks.values()) {
          const module = chunk.facadeModuleId?.slice(__dirname.length + 1);
          if (module !== undefined && START_UP_MODULES.includes(module)) add(chunk.fileName);
        }
        const links = [...files].map((file) => `<link rel="modulepreload" crossorigin href="/${file}">`);
        return html.replace('</head>', `  ${links.join('\n    ')}\n  </head>`);
      },
    },
  };
}

export default defineConfig({
  root,
  base: '/',
  plugins: [react(), iconFont(), startUpPreload()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: process.env.QUORVANE_DIST ?? resolve(__dirname, 'build/interface-dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'safari16',
    cssCodeSplit: false,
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
    // A bound against hangs, not a speed check: a loaded or slow machine must pass too.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
