/*
 * Writes and reads a report listing articles of one table, and reduces that list to the articles
 * that still exist. Both directions must keep the same order: base class part, table name, count,
 * identifiers. The table comes before the numbers because only it can turn identifiers into local
 * numbers.
 */
#include "tables/rapport_verification.h"

#include "foundation/containers/ensemble.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/formateur.h"
#include "tables/exceptions_net.h"
#include "tables/net_xi.h"

namespace orvane {

void TRapportVerificationListeNumeros::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Serialiser(formateur, format);
  IPersistanceXi* persistance = FTable ? FTable->GetPersistance() : nullptr;
  if (!persistance) throw EExceptionLectureStream(SRapportSansTable.Charger());
  formateur->EcrireChaine(persistance->NomTable());
  formateur->EcrireInteger(static_cast<int32_t>(FNumeros.size()));
  for (const Cardinal numero : FNumeros) formateur->EcrireCardinal(FTable->IdentExistant(numero));
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Deserialiser(formateur, format);
  const QString nom = formateur->LireChaine();
  // Only a table that the reader named itself: the server's text picks
  // nothing else.
  TNetXi* netXi = nullptr;
  if (const auto contexte = Interroger<IContexteSerialisation>(formateur->GetContexte())) {
    TObject* objet = nullptr;
    // An unknown name and an object of another class both leave netXi null, and so end in the same
    // exception below.
    if (contexte->TryGetObjetNomme(nom, objet)) netXi = dynamic_cast<TNetXi*>(objet);
  }
  if (!netXi || !netXi->Table()) throw EExceptionLectureStream(Format(SRapportTableInconnue, {nom}));
  FTable = netXi->Table();
  const int32_t nombre = formateur->LireInteger();
  if (nombre < 0) throw EExceptionLectureStream(Format(SRapportNombreIncorrect, {nombre}));
  // No room is made from the count: the numbers are taken as they are read,
  // and a short stream fails at its end.
  FNumeros.clear();
  // If a read or a conversion throws, the report keeps its new table and the numbers taken so far.
  for (int32_t i = 0; i < nombre; ++i) FNumeros.push_back(FTable->NumeroDeIdentExistant(formateur->LireCardinal()));
}

void TRapportVerificationListeNumeros::FiltrerArticlesExistants() {
  std::vector<Cardinal> existants;
  // Without a table no number passes the test, so the list ends up empty.
  for (const Cardinal numero : FNumeros)
    if (FTable && FTable->ArticleExiste(numero)) existants.push_back(numero);
  // The set sorts and removes duplicates: 9, 4, 9 becomes 4, 9 when both articles exist.
  FNumeros = TypeEnsemble<Cardinal>(std::span<const Cardinal>(existants)).Items();
}

void DeclarerMetaInfosRapportsVerification() {
  TRapportVerification::DeclarerMetaInfoClasse();
  TRapportVerificationListeNumeros::DeclarerMetaInfoClasse();
}

}  // namespace orvane
