// Journals come from servers: whatever documents a source gives, the
// viewer's model pages through them without crashing, its page starts stay
// increasing from 0, its rows are the events of its document, and every
// cell and hint can be asked. The input is the journals' texts, separated
// by NUL bytes: journal k is the k-th text (none when it does not parse).
#include "console/journal_evenements/modele_journal_evenements.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

class TSourceFuzz : public TObjetInterfacable, public ISourceJournalEvenements {
 public:
  explicit TSourceFuzz(QList<QByteArray> textes) : TObjetInterfacable(true), textes_(std::move(textes)) {}

  TDocumentDom JournalEvenements(const QStringList&, int32_t indiceJournal) override {
    ++demandes;
    TDocumentDom document;
    if (indiceJournal < 0 || indiceJournal >= textes_.size()) return document;
    TDocumentDom::ChargerOctets(textes_[indiceJournal], document);
    return document;
  }
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur&) override { return JournalEvenements({}, 0); }

  int demandes = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QList<QByteArray> textes_;
};

void VerifierPage(TModeleJournalEvenements* modele) {
  const std::vector<int32_t>& debuts = modele->DebutsPages();
  Verifier(!debuts.empty() && debuts[0] == 0);
  for (size_t i = 1; i < debuts.size(); ++i) Verifier(debuts[i] > debuts[i - 1]);
  Verifier(modele->PageCourante() >= 0 && static_cast<size_t>(modele->PageCourante()) < debuts.size());
  TListeNoeudsDom evenements;
  const int32_t attendus = modele->Document() && modele->Document().selectNodes(u"/ROOT/EVENTS/EVENT"_qs, evenements)
                               ? evenements.length()
                               : 0;
  Verifier(modele->NombreLignes() == attendus);
  for (int32_t r = 0; r < modele->NombreLignes(); ++r) {
    for (const TDescriptionColonneListeEvenements& c : ColonnesListeEvenements()) {
      (void)modele->TexteCellule(c.Colonne, r);
      (void)modele->ImageCellule(c.Colonne, r);
      const TypeHintCellule hint = modele->HintCellule(c.Colonne, r);
      Verifier(!hint.HTML || hint.Largeur == kLargeurHintHTML);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool declares = [] {
    DeclarerMetaInfosFormats();
    return true;
  }();
  (void)declares;
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  auto* source = Creer<TSourceFuzz>(octets.split('\0'));
  IPtr<ISourceJournalEvenements> gardeSource(source);
  auto* modele = Creer<TModeleJournalEvenements>();
  IPtr<IActualisable> garde(modele);

  modele->Initialiser(source, {u"HIST"_qs}, {});
  VerifierPage(modele);
  for (int pas = 0; pas < 4 && modele->SuivantActif(); ++pas) {
    modele->Suivant();
    VerifierPage(modele);
  }
  if (modele->PrecedentActif()) {
    modele->Precedent();
    VerifierPage(modele);
  }
  modele->Rafraichir();
  VerifierPage(modele);
  Verifier(source->demandes <= 8 * (kNombreMaxJournauxSuivants + 1));
  return 0;
}
