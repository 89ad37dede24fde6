// Element data of variable-list items and their attribute chains.
#include <new>

#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

namespace {

VlElementHeader* headerOf(SLIST list, SLIST_ELT item) {
  if (list == 0 || item == 0) return nullptr;
  SLIST_DATA data = 0;
  SLIST_GET(list, item, &data);
  return reinterpret_cast<VlElementHeader*>(data);
}

// A node's data is released only through its own free callback; data without one is left alone.
// The next pointer is read first because the node's memory is gone after _DLGFREE.
void freeChain(VlAttributeNode* node) {
  while (node != nullptr) {
    VlAttributeNode* next = node->next;
    if (node->free != nullptr && node->data != nullptr) node->free(node->data);
    node->~VlAttributeNode();
    _DLGFREE(node);
    node = next;
  }
}

void freeHeader(VlElementHeader* h) {
  freeChain(h->head);
  h->~VlElementHeader();
  _DLGFREE(h);
}

}  // namespace

extern "C" {

VlElementHeader* _NEWVLELEMENT(int32_t dictIndex, int16_t kind) {
  void* block = _DLGMALLOC(uint16_t(sizeof(VlElementHeader)), "DCVSN");
  if (block == nullptr) return nullptr;
  auto* h = new (block) VlElementHeader;
  h->free = _DLGFREEVLSLISTNODE;
  h->copy = _DLGCOPYVLSLISTNODE;
  h->index = dictIndex;
  h->kind = kind;
  return h;
}

void _DLGFREEVLSLISTNODE(SLIST list, SLIST_ELT item) {
  VlElementHeader* h = headerOf(list, item);
  if (h == nullptr) return;
  freeHeader(h);
}

// The copied chain holds the same nodes in reverse order: each copy is pushed
// at the head as the source chain is walked.
SLIST_DATA _DLGCOPYVLSLISTNODE(SLIST list, SLIST_ELT item) {
  const VlElementHeader* src = headerOf(list, item);
  if (src == nullptr) return 0;
  void* block = _DLGMALLOC(uint16_t(sizeof(VlElementHeader)), "DCVSN");
  if (block == nullptr) return 0;
  auto* copy = new (block) VlElementHeader(*src);
  // The copy constructor also took the source's head. Clearing it keeps freeHeader(copy) on a
  // failure path from freeing the source's nodes.
  copy->head = nullptr;
  for (const VlAttributeNode* n = src->head; n != nullptr; n = n->next) {
    void* nb = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), "DLGCOPY");
    if (nb == nullptr) {
      freeHeader(copy);
      return 0;
    }
    auto* node = new (nb) VlAttributeNode(*n);
    // Data is never shared between the chains: without a copy callback the new node keeps null, so
    // freeing both elements cannot release one block twice.
    node->data = nullptr;
    if (n->data != nullptr && n->copy != nullptr) {
      node->data = n->copy(n->data);
      // A null result from the callback abandons the whole copy. This node is not linked yet, so
      // it is freed here, and freeHeader takes the ones before it.
      if (node->data == nullptr) {
        node->~VlAttributeNode();
        _DLGFREE(nb);
        freeHeader(copy);
        return 0;
      }
    }
    node->next = copy->head;
    copy->head = node;
  }
  return reinterpret_cast<SLIST_DATA>(copy);
}

// The node is linked, not copied, and freeChain later hands it to _DLGFREE, so it must come from
// _DLGMALLOC.
VlAttributeNode* _INSERTVLNODE(VlElementHeader* element, VlAttributeNode* node) {
  if (element == nullptr || node == nullptr) return nullptr;
  node->next = element->head;
  element->head = node;
  return node;
}

// The first match from the head wins, so the latest insert hides older nodes of its type; in a
// copied, reversed chain the oldest wins.
VlAttributeNode* _LOCATEVLNODE(const VlElementHeader* element, int16_t type) {
  if (element == nullptr) return nullptr;
  for (VlAttributeNode* n = element->head; n != nullptr; n = n->next)
    if (n->type == type) return n;
  return nullptr;
}

}  // extern "C"
