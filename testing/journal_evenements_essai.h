// Journals for the tests of the viewer: documents of numbered events and a
// scripted journal source that records what it is asked.
//
//   TSourceEssai* source = Creer<TSourceEssai>();
//   source->journaux = {{300, true}, {250, false}};   // journal 0 chains to journal 1
#pragma once

#include "contrats/source_journal_evenements.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane::test {

// The text of journal k holding n events whose messages are "k.0" to "k.(n-1)".
inline QString TexteJournal(int32_t k, int32_t n, bool suivant) {
  QString texte = u"<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT><JOURNALSUIVANT>"_qs +
                  (suivant ? u"true"_qs : u"false"_qs) + u"</JOURNALSUIVANT><EVENTS>"_qs;
  for (int32_t i = 0; i < n; ++i) {
    texte +=
        u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>%1.%2</MESSAGE>"
        u"<DATE>2024-03-05T08:05:00.000+01:00</DATE></EVENT>"_qs.arg(k)
            .arg(i);
  }
  return texte + u"</EVENTS></ROOT>"_qs;
}

inline TDocumentDom Document(const QString& texte) {
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(texte, document)) throw Exception(u"document d'essai illisible"_qs);
  return document;
}

class TSourceEssai : public TObjetInterfacable, public ISourceJournalEvenements {
 public:
  struct Journal {
    int32_t evenements;
    bool suivant;
  };

  TSourceEssai() : TObjetInterfacable(true) {}

  TDocumentDom JournalEvenements(const QStringList& categoriesParam, int32_t indiceJournal) override {
    demandes.push_back(indiceJournal);
    categories = categoriesParam;
    if (leve || (leveAPartirDe >= 0 && indiceJournal >= leveAPartirDe)) throw Exception(u"source en panne"_qs);
    if (indiceJournal < 0 || indiceJournal >= static_cast<int32_t>(journaux.size())) return TDocumentDom();
    const Journal& j = journaux[static_cast<size_t>(indiceJournal)];
    return Document(TexteJournal(indiceJournal, j.evenements, j.suivant));
  }
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteurParam) override {
    demandes.push_back(-1);
    descripteur = descripteurParam;
    if (leve) throw Exception(u"source en panne"_qs);
    return Document(extraction);
  }

  std::vector<Journal> journaux;
  QString extraction;
  bool leve = false;
  int32_t leveAPartirDe = -1;     // journals from that number on raise
  std::vector<int32_t> demandes;  // journal numbers asked, -1 for an extraction
  QStringList categories;
  TypeTableauChampsDescripteur descripteur;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
