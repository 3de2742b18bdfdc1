#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"
#include "update/journal_svc_maj.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace orvane {
namespace {

// The update service as the console sees it: it answers its journal as text.
class TServiceMajEssai : public TObjetInterfacable, public ISourceJournalEvenements {
 public:
  TServiceMajEssai() : TObjetInterfacable(true) {}

  // Only journal 0 has content; another index gets an empty document. The document is built from
  // texte at each request, so a test may change the text between two calls of Lignes.
  TDocumentDom JournalEvenements(const QStringList&, int32_t indiceJournal) override {
    return indiceJournal == 0 ? DocumentJournalSvcMaj(texte) : TDocumentDom();
  }
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur&) override { return TDocumentDom(); }

  QString texte;

 protected:
  // The journal interface is tried first, then the base class answers for the rest. Without this
  // override a query for ISourceJournalEvenements would reach only the base.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The service's journal: each entry its event object written as the
// attributes of "EVENT", or the attributes given, and its plain message.
class JournalEcrit {
 public:
  JournalEcrit() : document_(TDocumentDom::Creer()) {
    const TNoeudDom racine = VerifierDom(document_.appendChild(document_.createElement(u"ROOT"_qs)));
    evenements_ = VerifierDom(racine.appendChild(document_.createElement(u"EVENTS"_qs)));
  }

  // Returns the EVENT node, not its MESSAGE child, so that the caller can still write the event's
  // attributes on it.
  TNoeudDom Entree(const QString& message) {
    const TNoeudDom entree = VerifierDom(evenements_.appendChild(document_.createElement(u"EVENT"_qs)));
    const TNoeudDom texte = VerifierDom(entree.appendChild(document_.createElement(u"MESSAGE"_qs)));
    VerifierDom(texte.appendChild(document_.createTextNode(message)));
    return entree;
  }
  // The event is only read during the call; the entry keeps its written form, not a reference to
  // the object.
  void Ajouter(IInterface* evenement, const QString& message) {
    TFSSerialisationXml::SerialiserDansXml(Entree(message), evenement);
  }
  void AjouterAttributs(const QString& metainfo, const QString& nom, const QString& valeur, const QString& message) {
    const TNoeudDom entree = Entree(message);
    VerifierDom(entree.setAttribute(u"metainfo"_qs, metainfo));
    VerifierDom(entree.setAttribute(nom, valeur));
  }
  QString Texte() const { return document_.xml(); }

 private:
  TDocumentDom document_;
  TNoeudDom evenements_;
};

class JournalSvcMaj : public testing::Test {
 protected:
  void SetUp() override {
    // Finalisation runs before the declarations, and again in TearDown, so that one test's
    // declarations don't carry over into the next.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosFormats();
    DeclarerErreursSvcMaj();
    DeclarerEvenementsSvcMaj();
    service_ = Creer<TServiceMajEssai>();
    garde_ = service_;
  }
  void TearDown() override {
    // The reference goes before finalisation, so the fixture no longer holds the service when the
    // classes are finalised. service_ is a plain pointer that owns nothing and must not be used
    // after this.
    garde_ = nullptr;
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  // The rows' messages, newest first as the view shows them.
  QStringList Lignes() {
    TFrameJournalDesEvenements frame;
    frame.resize(800, 400);
    frame.show();
    // The frame gets the service as its journal source; it lives on the stack, so the rows have to
    // be copied out before it goes.
    frame.Initialiser(service_, {}, {}, nullptr, nullptr, nullptr);
    QStringList lignes;
    const QRect cellule(0, 0, 500, 20);
    for (int32_t r = 0; r < frame.ListeEvenements()->Vue().NombreLignes(); ++r)
      lignes << frame.Colonne(colMessage)->InfosCellule(r, cellule).FTexte;
    return lignes;
  }

  TServiceMajEssai* service_ = nullptr;
  IPtr<ISourceJournalEvenements> garde_;
};

// Each entry shows its event's text; an entry whose attributes do not read,
// or whose class the console does not know, shows its plain message.
TEST_F(JournalSvcMaj, TextesDesLignes) {
  JournalEcrit journal;
  {
    // The events live only in this block. The rows are later rebuilt from the XML alone, so the
    // expected texts prove that the fields survived the round trip.
    IPtr<TEvenementDemarrage> demarrage = Creer<TEvenementDemarrage>();
    journal.Ajouter(demarrage.get(), u"Start"_qs);
    IPtr<TEvenementChangOpt> options = Creer<TEvenementChangOpt>();
    options->FProduit = u"Orvane"_qs;
    options->FMajAuto = true;
    options->FHeureFixe = true;
    // Minutes since midnight: 545 = 9 × 60 + 5, shown as 9:05, which also exercises the zero
    // padding of the minutes.
    options->FHoraire = 545;
    journal.Ajouter(options.get(), u"Options"_qs);
    IPtr<TEvenementErrConnecWinHttp> connexion = Creer<TEvenementErrConnecWinHttp>(12029);
    journal.Ajouter(connexion.get(), u"WinHttp 12029"_qs);
    IPtr<TEvenementRelServNT> relance = Creer<TEvenementRelServNT>();
    relance->FServNT = u"Spouleur"_qs;
    // This status makes the text use FMessage as the reason in brackets, hence the "accès refusé"
    // of the expected row.
    relance->FStatut = SRSW_Exception;
    relance->FMessage = u"accès refusé"_qs;
    journal.Ajouter(relance.get(), u"Restart"_qs);
  }
  // "oui" does not read as the boolean majAuto, so the row has to fall back on the plain message.
  journal.AjouterAttributs(u"TEvenementChangOpt"_qs, u"majAuto"_qs, u"oui"_qs, u"Options illisibles"_qs);
  journal.AjouterAttributs(u"TEVENEMENTFUTUR"_qs, u"produit"_qs, u"Orvane"_qs, u"Evénement à venir"_qs);
  service_->texte = journal.Texte();

  // The rows come in the reverse order of the additions. "Start", "Options", "WinHttp 12029" and
  // "Restart" are absent because those four events read correctly and give their own text.
  EXPECT_EQ(Lignes(), (QStringList{
                          u"Evénement à venir"_qs,
                          u"Options illisibles"_qs,
                          u"Echec du relancement du service Windows Spouleur (accès refusé)"_qs,
                          u"Connexion internet impossible. Erreur http 12029."_qs,
                          u"Orvane – Activation de la mise à jour silencieuse à 9:05."_qs,
                          u"Démarrage de Mise à jour automatique."_qs,
                      }));
}

// A text that is no XML gives an empty journal, its failure traced.
TEST_F(JournalSvcMaj, TexteIllisible) {
  // Static because a Qt message handler is a plain function pointer: the lambda can't capture a
  // local. It is cleared at the start since it outlives one run of the test.
  static QStringList traces;
  traces.clear();
  const QtMessageHandler precedent =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexte, const QString& message) {
        if (QLatin1String(contexte.category) == QLatin1String("orvane.update.journal")) traces.append(message);
      });
  // The EVENT element is never closed before the end tag of EVENTS, so the text is not well-formed
  // XML.
  service_->texte = u"<ROOT><EVENTS><EVENT metainfo=\"TEVENEMENTPERTINTER\"></EVENTS>"_qs;
  EXPECT_TRUE(Lignes().isEmpty());
  EXPECT_EQ(traces.size(), 1);
  // An empty text also gives no rows, but counts as an empty journal and not as a failure: the
  // number of traces stays at 1.
  service_->texte.clear();
  EXPECT_TRUE(Lignes().isEmpty());
  EXPECT_EQ(traces.size(), 1);
  // The handler is global to the process and must be put back. The checks above are EXPECT, not
  // ASSERT, so a failed one still reaches this line.
  qInstallMessageHandler(precedent);
}

}  // namespace
}  // namespace orvane
