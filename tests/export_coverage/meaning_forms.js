// Reads a JSON array of [kind, text] pairs, kind "mathml" (our MathML),
// "asciimath" (read by MathJax's AsciiMath input) or "latex" (read by
// KaTeX), and prints "index<TAB>normal form" for each, or
// "index<TAB>!<TAB>message" when the reader refuses the text.
//
// The normal form keeps the structure a formula means and drops how it is
// dressed, as in tests/qnfreaders/katex_meaning.js: no attributes; math,
// semantics, mstyle, mrow and mpadded give way to their children;
// annotations and mspace go; a token is "t:text" whether the reader made
// it an identifier, an operator or a number (a word of several letters
// "fn:word", a text "mtext:text"), any other element "name(children)".
// Blanks and the invisible operators go; a row of integral signs is its
// signs (∬ is ∫ ∫), and the signs the readers spell differently are one:
// the divides sign is the bar, the parallel sign the double bar, the minus
// sign the hyphen.
// Usage: node meaning_forms.js <node_modules folder> <pairs.json>
'use strict';
const fs = require('fs');
const path = require('path');
const modules = process.argv[2];
const katex = require(path.join(modules, 'katex'));
const { DOMParser } = require(path.join(modules, '@xmldom', 'xmldom'));
const mj = path.join(modules, 'mathjax-full', 'js');
const { mathjax } = require(path.join(mj, 'mathjax.js'));
const { AsciiMath } = require(path.join(mj, 'input', 'asciimath.js'));
const { liteAdaptor } = require(path.join(mj, 'adaptors', 'liteAdaptor.js'));
const { RegisterHTMLHandler } = require(path.join(mj, 'handlers', 'html.js'));
const { STATE } = require(path.join(mj, 'core', 'MathItem.js'));
const { SerializedMmlVisitor } = require(path.join(mj, 'core', 'MmlTree', 'SerializedMmlVisitor.js'));

RegisterHTMLHandler(liteAdaptor());
const asciimath = mathjax.document('', { InputJax: new AsciiMath({}) });
const visitor = new SerializedMmlVisitor();

const kUnwrapped = new Set(['math', 'semantics', 'mstyle', 'mrow', 'mpadded']);
const kDropped = new Set(['annotation', 'annotation-xml', 'mspace']);
const kTokens = new Set(['mi', 'mo', 'mn', 'mtext']);

function localName(node) {
  return (node.localName || node.nodeName).replace(/^.*:/, '');
}

function normal(node) {
  const out = [];
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.nodeType !== 1) continue;
    const name = localName(child);
    if (kDropped.has(name)) continue;
    if (kUnwrapped.has(name)) {
      out.push(...normal(child));
    } else if (kTokens.has(name)) {
      let text = (child.textContent || '').replace(/[\u2061-\u2064]/g, '');
      if (name !== 'mtext') text = text.replace(/[\s\u00a0]+/g, '');
      text = text.trim();
      if (text === '') continue;
      if (name === 'mtext') {
        out.push('mtext:' + text);
        continue;
      }
      text = text.replace(/\u222C/g, '\u222B\u222B').replace(/\u222D/g, '\u222B\u222B\u222B');
      if (/^\u222B+$/.test(text)) {
        for (const sign of text) out.push('t:' + sign);
        continue;
      }
      text = text.replace(/\u2223/g, '|').replace(/\u2225/g, '\u2016').replace(/\u2212/g, '-');
      out.push((/^[A-Za-z]{2,}$/.test(text) ? 'fn' : 't') + ':' + text);
    } else {
      out.push(name + '(' + normal(child).join(' ') + ')');
    }
  }
  return out;
}

function normalForm(mathml) {
  const doc = new DOMParser().parseFromString(mathml, 'text/xml');
  const math = doc.getElementsByTagName('math')[0] || doc.documentElement;
  return normal({ firstChild: math }).join(' ');
}

function mathmlOf(kind, text) {
  if (kind === 'mathml') return text;
  if (kind === 'latex')
    return katex.renderToString(text, { output: 'mathml', throwOnError: true, strict: 'ignore' });
  const tree = asciimath.convert(text, { display: false, end: STATE.CONVERT });
  const mml = visitor.visitTree(tree);
  if (mml.includes('<merror')) throw new Error('merror: ' + mml.replace(/\s+/g, ' '));
  return mml;
}

JSON.parse(fs.readFileSync(process.argv[3], 'utf8')).forEach(([kind, text], i) => {
  try {
    process.stdout.write(i + '\t' + normalForm(mathmlOf(kind, text)) + '\n');
  } catch (e) {
    process.stdout.write(i + '\t!\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
  }
});
process.stdout.write('done\n');
