// Reads a JSON array of [our MathML, our LaTeX] pairs; for each pair prints
// "index<TAB>ours<TAB>KaTeX's", both MathML trees in one normal form, or
// "index<TAB>!<TAB>message" when KaTeX refuses the LaTeX.
//
// The normal form keeps what a formula means and drops how it is dressed:
// no attributes; the wrappers math, semantics, mstyle, mrow and mpadded give
// way to their children; annotations, mspace and blank texts go; mfenced
// becomes its opening operator, its children and its closing operator; the
// invisible function application goes; a function name (a token of several
// letters, written <mi> by some and <mo> by others) is "fn:name"; any other
// token is "name:text", any other element "name(children)".  KaTeX lacks the
// LaTeX kernel's \slash; it is given LaTeX's meaning, a solidus.
// Usage: node katex_meaning.js <node_modules folder> <pairs.json>
'use strict';
const fs = require('fs');
const path = require('path');
const katex = require(path.join(process.argv[2], 'katex'));
const { DOMParser } = require(path.join(process.argv[2], '@xmldom', 'xmldom'));
const pairs = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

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
    } else if (name === 'mfenced') {
      const open = child.getAttribute('open');
      const close = child.getAttribute('close');
      if (open) out.push('mo:' + open);
      out.push(...normal(child));
      if (close) out.push('mo:' + close);
    } else if (kTokens.has(name)) {
      const text = (child.textContent || '')
        .replace(/\u2061/g, '')
        .replace(/[\s\u00a0]+/g, ' ')
        .trim();
      if (text === '') continue;
      out.push((/^[A-Za-z]{2,}$/.test(text) && name !== 'mtext' ? 'fn' : name) + ':' + text);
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

pairs.forEach(([ours, latex], i) => {
  let theirs;
  try {
    theirs = katex.renderToString(latex, {
      output: 'mathml',
      throwOnError: true,
      strict: 'ignore',
      macros: { '\\slash': '/' },
    });
  } catch (e) {
    process.stdout.write(i + '\t!\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
    return;
  }
  process.stdout.write(i + '\t' + normalForm(ours) + '\t' + normalForm(theirs) + '\n');
});
process.stdout.write('done\t' + pairs.length + '\n');
