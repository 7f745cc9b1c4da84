// Reads a JSON array of LaTeX formulas and prints, for each, its index, a tab
// and "bold" when every operator KaTeX draws in it (class "mop") is set in
// the bold face (class "mathbf"), "plain" when one is not, "none" when it
// draws no operator.
// Usage: node katex_operators.js <node_modules folder> <formulas.json>
'use strict';
const fs = require('fs');
const path = require('path');
const katex = require(path.join(process.argv[2], 'katex'));
const formulas = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

formulas.forEach((latex, i) => {
  const html = katex.renderToString(latex, {output: 'html', throwOnError: false});
  // Each operator's part of the HTML: up to the next operator or the end;
  // one holding only another (a name bearing scripts) draws nothing itself.
  const parts = html.split('class="mop').slice(1).filter((p) => />[^<\s]+</.test(p));
  const verdict = parts.length === 0 ? 'none' : parts.every((p) => p.includes('mathbf')) ? 'bold' : 'plain';
  process.stdout.write(i + '\t' + verdict + '\n');
});
process.stdout.write('done\t' + formulas.length + '\n');
