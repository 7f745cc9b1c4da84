#include "model/NudgeList.h"

CEqNudgeList::CEqNudgeList() : m_Head(nullptr), m_Tail(nullptr) {
  m_Head.m_Next = &m_Tail;
  m_Tail.m_Prev = &m_Head;
}

CEqNudgeList::~CEqNudgeList() {
  for (auto& entry : m_Tree) delete entry.second;
}

bool CEqNudgeList::Add(CEq* node) {
  if (!node) return false;
  auto inserted = m_Tree.emplace(node, nullptr);
  if (!inserted.second) return false;
  CEqNudgeNode* entry = new CEqNudgeNode(node);
  inserted.first->second = entry;
  entry->m_Next = &m_Tail;
  entry->m_Prev = m_Tail.m_Prev;
  m_Tail.m_Prev->m_Next = entry;
  m_Tail.m_Prev = entry;
  return true;
}

bool CEqNudgeList::Delete(CEq* node) {
  if (!node) return false;
  auto it = m_Tree.find(node);
  if (it == m_Tree.end()) return false;
  CEqNudgeNode* entry = it->second;
  entry->m_Next->m_Prev = entry->m_Prev;
  entry->m_Prev->m_Next = entry->m_Next;
  m_Tree.erase(it);
  delete entry;
  return true;
}

bool CEqNudgeList::Delete_All() {
  for (auto& entry : m_Tree) delete entry.second;
  m_Tree.clear();
  m_Head.m_Next = &m_Tail;
  m_Tail.m_Prev = &m_Head;
  return true;
}
