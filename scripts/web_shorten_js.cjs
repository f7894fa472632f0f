// Shortens the local names in the web runtime's script (Emscripten's output
// keeps them whole without its Closure pass, which Debian does not ship):
// every function's own variables and parameters get the shortest free
// names; global names, property names and the text stay as they are.
//
//   node scripts/web_shorten_js.cjs IN.js OUT.js
//
// Needs acorn (Debian's node-acorn, on NODE_PATH=/usr/share/nodejs) and the
// terser that Emscripten ships (ZORVANE_TERSER, else Debian's path).
'use strict';
const fs = require('fs');
const acorn = require('acorn');
const terser = require(process.env.ZORVANE_TERSER || '/usr/share/emscripten/third_party/terser/terser.js');

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node scripts/web_shorten_js.cjs IN.js OUT.js');
  process.exit(2);
}
const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(fs.readFileSync(input, 'utf8'), { ecmaVersion: 2020 }));
tree.figure_out_scope({});
tree.compute_char_frequency({});
// A scope that calls eval keeps its names (terser sees to that).
tree.mangle_names({ toplevel: false });
fs.writeFileSync(output, tree.print_to_string({ beautify: false }) + '\n');
