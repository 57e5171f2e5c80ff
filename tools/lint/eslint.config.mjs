// The JavaScript's lint: ESLint's recommended rules, with each file's globals: the tests'
// and benchmarks' modules run in Node and hand functions to the page they drive, the page's
// libraries run in emscripten's module in the browser, the service worker in its own scope.
import js from '@eslint/js';
import globals from 'globals';

// What emscripten's module gives a --js-library: its own functions and heap views, the
// libraries' objects (each `$RR...` known as `RR...`), and the C++ functions the page calls,
// with their leading underscore.
const emscripten = Object.fromEntries(
  [
    'mergeInto',
    'LibraryManager',
    'Module',
    'Asyncify',
    'callUserCallback',
    'HEAP32',
    'HEAPU8',
    'UTF8ToString',
    'lengthBytesUTF8',
    'stringToUTF8',
    'RRBoard',
    'RRPage',
    'RRRecords',
    'RRReplays',
    '_rr_page_board_takes',
    '_rr_page_export',
    '_rr_page_import',
    '_rr_page_keep_awake',
    '_rr_web_click',
    '_rr_web_fit',
    '_rr_web_page_button',
    '_rr_web_shown',
    '_rr_web_touch',
  ].map((name) => [name, 'readonly'])
);

export default [
  js.configs.recommended,
  {
    // A caught error that is not looked at says the failure is expected and handled.
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    // In the page the browser tests drive: the probe's numbers and the module.
    files: ['tests/web/*.mjs'],
    languageOptions: { globals: { __probe: 'readonly', Module: 'readonly' } },
  },
  {
    files: ['src/web/page_*.js', 'src/hosts/web/web_page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...emscripten },
    },
  },
  {
    files: ['src/web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
];
