// Reads a JSON array of [reader, text] pairs and prints, for each, its index,
// a tab and the MathML that another program's reader makes of the text, on
// one line, or its index, a tab, "!", a tab and the reader's message when it
// refuses the text.  Readers: "katex" (KaTeX, LaTeX, display style), "temml"
// (Temml, LaTeX, display style) and "asciimath" (the AsciiMath input of
// MathJax).
// Usage: node peer_mathml.js <node_modules folder> <pairs.json>
'use strict';
const fs = require('fs');
const path = require('path');
const modules = process.argv[2];
const pairs = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

const katex = require(path.join(modules, 'katex'));
const temml = require(path.join(modules, 'temml', 'dist', 'temml.cjs'));
const root = path.join(modules, 'mathjax-full', 'js');
const {mathjax} = require(path.join(root, 'mathjax.js'));
const {AsciiMath} = require(path.join(root, 'input', 'asciimath.js'));
const {liteAdaptor} = require(path.join(root, 'adaptors', 'liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'handlers', 'html.js'));
const {STATE} = require(path.join(root, 'core', 'MathItem.js'));
const {SerializedMmlVisitor} = require(path.join(root, 'core', 'MmlTree', 'SerializedMmlVisitor.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const asciiDoc = mathjax.document('', {InputJax: new AsciiMath({})});
const visitor = new SerializedMmlVisitor();

pairs.forEach(([reader, text], i) => {
  let mathml;
  try {
    if (reader === 'katex') {
      mathml = katex.renderToString(text, {
        output: 'mathml',
        displayMode: true,
        throwOnError: true,
        strict: 'ignore',
        // KaTeX lacks the LaTeX kernel's \slash: LaTeX's meaning, a solidus.
        macros: {'\\slash': '/'},
      });
    } else if (reader === 'temml') {
      mathml = temml.renderToString(text, {displayMode: true, throwOnError: true, macros: {'\\slash': '/'}});
      // Temml sets a command it does not know as red text instead of
      // throwing: that is its refusal.
      if (mathml.includes('color:#b22222')) throw new Error('undefined: ' + mathml);
    } else {
      mathml = visitor.visitTree(asciiDoc.convert(text, {display: true, end: STATE.CONVERT}));
      if (mathml.includes('<merror')) throw new Error('merror: ' + mathml);
    }
  } catch (e) {
    process.stdout.write(i + '\t!\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
    return;
  }
  process.stdout.write(i + '\t' + mathml.replace(/[\r\n]+/g, ' ') + '\n');
});
process.stdout.write('done\t' + pairs.length + '\n');
