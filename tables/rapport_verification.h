// Verification reports: serialisable reports that a server sends about the
// articles of a base. TRapportVerificationListeNumeros names articles of one
// client-server table by number; on the wire the numbers travel as the
// table's identifiers, and the table by the name of its stream form, which
// the reader resolves through the formatter's context.
//
//   TRapportVerificationListeNumeros* r = ...;           // read from a server
//   contexte->SetObjetNomme(netXi->Nom(), netXi);        // before reading
//   r->FiltrerArticlesExistants();                       // numbers of live articles, ascending
//
// DeclarerMetaInfosRapportsVerification runs at start-up so that a report
// arriving from a server is rebuilt with its class.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "tables/xi_client_serveur.h"

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SRapportTableInconnue, "Table inconnue dans le rapport : %s");
OV_TEXTE_RESSOURCE(SRapportSansTable, "Rapport sans table");
OV_TEXTE_RESSOURCE(SRapportNombreIncorrect, "Nombre de numéros incorrect dans le rapport : %d");

class TRapportVerification : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TRapportVerification, TObjetSerialisable, "TRAPPORTVERIFICATION")
  explicit TRapportVerification(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}
  // Keeps only what names existing articles; nothing here.
  virtual void FiltrerArticlesExistants() {}
};

class TRapportVerificationListeNumeros : public TRapportVerification {
  OV_CLASSE_SERIALISABLE(TRapportVerificationListeNumeros, TRapportVerification, "TRAPPORTVERIFICATIONLISTENUMEROS")
  explicit TRapportVerificationListeNumeros(bool liberationAuto) : TRapportVerification(liberationAuto) {}
  TRapportVerificationListeNumeros(bool liberationAuto, TXiClientServeur_* table, std::vector<Cardinal> numeros)
      : TRapportVerification(liberationAuto), FNumeros(std::move(numeros)), FTable(table) {}

  // The name of the table's stream form (its persistence front), the count,
  // then each number as its identifier (0 stays 0; a number without article
  // raises EExceptionArticleInexistant). A table without a persistence front
  // raises EExceptionLectureStream "Rapport sans table".
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The name, resolved through the formatter's context to a TNetXi whose
  // table becomes the report's (an unknown name raises
  // EExceptionLectureStream), the count, and each identifier as its local
  // number (0 stays 0; an unknown identifier raises EExceptionArticleInexistant).
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The numbers become the ascending, duplicate-free set of those whose article exists.
  void FiltrerArticlesExistants() override;

  std::vector<Cardinal> FNumeros;
  TXiClientServeur_* FTable = nullptr;
};

// Declares TRapportVerification and TRapportVerificationListeNumeros.
void DeclarerMetaInfosRapportsVerification();

}  // namespace orvane
