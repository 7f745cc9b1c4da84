#pragma once
// The registry of an equation's nudged nodes: a red-black tree keyed by node
// address for lookups, and a chain in the order of registration for walking.
#include <map>

class CEq;

class CEqNudgeNode {
 public:
  explicit CEqNudgeNode(CEq* node) : m_Node(node), m_Prev(nullptr), m_Next(nullptr) {}
  virtual ~CEqNudgeNode() = default;
  CEq* m_Node;
  CEqNudgeNode* m_Prev;
  CEqNudgeNode* m_Next;
};

class CEqNudgeList {
 public:
  CEqNudgeList();
  virtual ~CEqNudgeList();
  CEqNudgeList(const CEqNudgeList&) = delete;
  CEqNudgeList& operator=(const CEqNudgeList&) = delete;

  bool Add(CEq* node);
  bool Delete(CEq* node);
  bool Delete_All();
  bool Contains(CEq* node) const { return m_Tree.count(node) != 0; }
  unsigned Count() const { return static_cast<unsigned>(m_Tree.size()); }

  // Walk: from Head()->m_Next until Tail().
  CEqNudgeNode* Head() { return &m_Head; }
  CEqNudgeNode* Tail() { return &m_Tail; }

 private:
  CEqNudgeNode m_Head;
  CEqNudgeNode m_Tail;
  std::map<CEq*, CEqNudgeNode*> m_Tree;  // ordered by node address
};
