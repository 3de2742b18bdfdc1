// The temporary accesses that the maker's support staff hold on a served
// base, as the support form lists and revokes them: the manager fills a
// display table with the current tokens and applies what the list window
// changed (the rows marked supprime). The console's own assistance actions
// give none, so that the window opens only where a caller offers one.
//
//   if (gestionnaire && gestionnaire->ListeDisponible()) ...   // the form's link
//   gestionnaire->RemplirTable(table);
//   gestionnaire->AppliquerModifications(table, table);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class TTableAffTokenSAV;

class IGestionnaireListeTokenSAV : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireListeTokenSAV, IInterface, "{AA3AF4F6-681B-423D-9E85-857E78E80193}")
  // Fills the table with the current tokens.
  virtual void RemplirTable(TTableAffTokenSAV* table) = 0;
  // Applies the changes of the rows of tableModifiee (the tokens marked
  // supprime are revoked); tableOrigine is the table the list showed.
  virtual void AppliquerModifications(TTableAffTokenSAV* tableOrigine, TTableAffTokenSAV* tableModifiee) = 0;
  // Whether there are accesses to list at all: the form shows its link
  // only then.
  virtual bool ListeDisponible() = 0;
};

}  // namespace orvane
