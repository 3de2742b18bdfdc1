// The results of mails sent by a data server: their texts, their binary
// form on the link, their XML form in the server's mail journal, and the
// journal source in the journal viewer's model.
#include "mail/envoi/resultat_envoi_mail_serveur.h"

#include "console/journal_evenements/modele_journal_evenements.h"
#include "contrats/messagerie_contrat.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "mail/envoi/source_journal_evenement_envoi_courrier.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "testing/envoi_email_serveur_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/journal_evenements_essai.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace orvane {
namespace {

using test::Chaine;
using test::Entier;

class ResultatEnvoiMailServeur : public testing::Test {
 protected:
  // Each test makes its own declarations between two finalisations, this one and the one in
  // TearDown. The tests below that write and read whole objects depend on the result classes being
  // declared here.
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosResultats();
    DeclarerResultatsEnvoiMailServeur();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  // Serves both result classes, which share these three fields. The recipients are added in the
  // order given and repeats are not filtered here: Destinataires itself sorts them and keeps each
  // once, as the cases with b, a, b show.
  template <class R>
  static IPtr<R> Resultat(int32_t n, int32_t e, const QStringList& destinataires) {
    IPtr<R> r = Creer<R>();
    r->NbSucces = n;
    r->NbEchec = e;
    for (const QString& d : destinataires) r->Destinataires.Add(d);
    return r;
  }
};

// Both texts by counts and recipients: the server's hand-over, the
// sending's summary, its text and its HTML summary.
TEST_F(ResultatEnvoiMailServeur, TextesParComptes) {
  // The frame takes the title, the colour and the text in that order. The colour is black when
  // nothing failed and red as soon as one mail did.
  const QString html =
      u"<p><span style=\"font-size: 24px;font-weight: bold;\">%1</span><br/>"
      u"<span style=\"color: %2;\">%3</span></p>"_qs;
  // The fields serveur and resume hold the sentences on the counts for the two classes, and suite
  // holds the recipients' part that is appended to both. The summary of a sending leaves suite
  // out; its full text includes it.
  struct Cas {
    int32_t n, e;
    QStringList destinataires;
    QString serveur, resume, suite, titre, couleur;
  };
  const QString plusieurs = u"\r\nLes destinataires concernés sont :\r\n\ta@x.fr\r\n\tb@x.fr"_qs;
  // With both counts at zero the recipient is ignored, and the HTML keeps its frame with an empty
  // title and colour. The two classes also part ways on a mixed outcome: for 1 sent and 2 failed,
  // the server's text says that 2 mails out of 3 could not be sent, while the sending's summary
  // uses the shorter 2/3 form. With a single failure, as in 3 sent and 1 failed, both use the same
  // second sentence.
  const std::vector<Cas> cas = {
      {0, 0, {u"a@x.fr"_qs}, u"Aucun e-mail n'a été envoyé"_qs, u"Aucun e-mail n'a été envoyé"_qs, {}, {}, {}},
      {1,
       0,
       {},
       u"Le courrier électronique a été envoyé au serveur avec succès."_qs,
       u"Le courrier électronique a été envoyé avec succès."_qs,
       {},
       u"L'envoi est terminé"_qs,
       u"#000000"_qs},
      {5,
       0,
       {},
       u"Les 5 courriers électroniques ont été envoyés au serveur avec succès."_qs,
       u"Les 5 courriers électroniques ont été envoyés avec succès."_qs,
       {},
       u"L'envoi est terminé"_qs,
       u"#000000"_qs},
      {0,
       1,
       {u"a@x.fr"_qs},
       u"L'e-mail n'a pas pu être envoyé."_qs,
       u"L'e-mail n'a pas pu être envoyé."_qs,
       u"\r\nLe destinataire concerné est a@x.fr."_qs,
       u"L'envoi a échoué"_qs,
       u"#FF0000"_qs},
      {0,
       2,
       {u"b@x.fr"_qs, u"a@x.fr"_qs, u"b@x.fr"_qs},
       u"Aucun e-mail n'a été envoyé (0/2)."_qs,
       u"Aucun e-mail n'a été envoyé (0/2)."_qs,
       plusieurs,
       u"L'envoi a échoué"_qs,
       u"#FF0000"_qs},
      {3,
       1,
       {u"a@x.fr"_qs},
       u"3 courriers électroniques sur 4 ont été envoyés au serveur avec succès.\r\n"
       u"Un courrier électronique sur 4 n'a pas pu être envoyé."_qs,
       u"3 courriers électroniques sur 4 ont été envoyés avec succès.\r\n"
       u"Un courrier électronique sur 4 n'a pas pu être envoyé."_qs,
       u"\r\nLe destinataire concerné est a@x.fr."_qs,
       u"L'envoi a échoué"_qs,
       u"#FF0000"_qs},
      {1,
       2,
       {u"a@x.fr"_qs, u"b@x.fr"_qs},
       u"Un courrier électronique sur 3 a été envoyé au serveur avec succès.\r\n"
       u"2 courriers électroniques sur 3 n'ont pas pu être envoyés."_qs,
       u"Un courrier électronique sur 3 a été envoyé avec succès.\r\n"
       u"Certains e-mails n'ont pas été envoyés : 2/3."_qs,
       plusieurs,
       u"L'envoi a échoué"_qs,
       u"#FF0000"_qs},
      // A failure without a recipient still announces the list.
      {0,
       1,
       {},
       u"L'e-mail n'a pas pu être envoyé."_qs,
       u"L'e-mail n'a pas pu être envoyé."_qs,
       u"\r\nLes destinataires concernés sont :"_qs,
       u"L'envoi a échoué"_qs,
       u"#FF0000"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.n << '/' << c.e);
    const auto serveur = Resultat<TResultatEnvoiMailServeur>(c.n, c.e, c.destinataires);
    EXPECT_EQ(serveur->GetTexte(), c.serveur + c.suite);
    EXPECT_EQ(serveur->EstErreur(), c.e != 0);
    const auto courrier = Resultat<TResultatEnvoiCourrier>(c.n, c.e, c.destinataires);
    EXPECT_EQ(courrier->TexteResume(), c.resume);
    EXPECT_EQ(courrier->GetTexte(), c.resume + c.suite);
    EXPECT_EQ(courrier->EstErreur(), c.e != 0);
    // On a mixed outcome the HTML drops the sentence about the successes and gives failures over
    // total: 3 sent and 1 failed reads 1/4, even where the plain summary spells the failure out in
    // words. In the other cases it repeats the plain summary.
    const QString texteHtml =
        c.n > 0 && c.e > 0 ? u"Certains e-mails n'ont pas été envoyés : %1/%2."_qs.arg(c.e).arg(c.n + c.e) : c.resume;
    EXPECT_EQ(courrier->ResumeHtml().toStdString(), html.arg(c.titre, c.couleur, texteHtml).toStdString());
  }
}

// On the link: the result's part, the counts and the recipients in the
// set's order; the user's kind and number stay out; read back whole.
TEST_F(ResultatEnvoiMailServeur, FormeBinaire) {
  // The addresses are added as z then a, so the expected bytes, with a first, also prove that the
  // set's order is the one written.
  const auto courrier = Resultat<TResultatEnvoiCourrier>(2, 1, {u"z@x.fr"_qs, u"a@x.fr"_qs});
  // Values other than zero make the omission visible: neither 3 nor 42 appears in the expected
  // bytes, and both fields must be back at zero once the object is read.
  courrier->GenreUtilisateur = 3;
  courrier->IdentUtilisateur = 42;
  test::Binaire contenu;
  courrier->Serialiser(contenu.f.get(), TFSTout::Classe());
  // The leading zero is the part inherited from the result while it has no sub-result. Then come 2
  // successes, 1 failure, the number of recipients and the two addresses. Changing this order
  // breaks the exchange with a peer that still uses the old one.
  EXPECT_EQ(test::Hex(contenu.Ecrits()),
            test::Hex(Entier(0) + Entier(2) + Entier(1) + Entier(2) + Chaine(u"a@x.fr"_qs) + Chaine(u"z@x.fr"_qs)));

  // The sub-result is added after the byte check because sub-results travel with the object and
  // would change the expected bytes.
  courrier->AjouterResultat(IPtr<IResultat>(Creer<TErreur>(u"550 boîte inconnue"_qs)).get());
  const auto serveur = Resultat<TResultatEnvoiMailServeur>(0, 2, {u"b@x.fr"_qs});
  // Here the whole object is written, not just its content, so that reading can rebuild the right
  // class without the test naming it. The casts to IResultat give both classes one common type for
  // the list.
  for (IResultat* r : {static_cast<IResultat*>(courrier.get()), static_cast<IResultat*>(serveur.get())}) {
    test::Binaire b;
    b.f->EcrireObjet(r, TFSTout::Classe());
    b.Relire();
    const IPtr<IInterface> lu = b.f->LireObjet(TFSTout::Classe());
    EXPECT_TRUE(b.Fini());
    const IPtr<IResultat> resultat = Interroger<IResultat>(lu);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->GetTexte(), r->GetTexte());
    EXPECT_EQ(resultat->GetNombreResultats(), r->GetNombreResultats());
    EXPECT_TRUE(resultat->EstErreur());
  }
  // The lambda is called on the spot and returns a counted interface, so the object outlives the
  // local buffer it was read from. The raw pointer taken from it below stays valid as long as lu
  // is in scope.
  const auto lu = [&] {
    test::Binaire b;
    b.f->EcrireObjet(static_cast<IResultat*>(courrier.get()), TFSTout::Classe());
    b.Relire();
    return Interroger<IResultatEnvoiCourrierServeur>(b.f->LireObjet(TFSTout::Classe()));
  }();
  auto* relu = dynamic_cast<TResultatEnvoiCourrier*>(lu.get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->GenreUtilisateur, 0);
  EXPECT_EQ(relu->IdentUtilisateur, 0);
  EXPECT_EQ(relu->GetResultats()[0]->GetTexte(), u"550 boîte inconnue"_qs);
}

// A journal event whose destinations are given in clear: each becomes its
// enciphered form in the fixture.
QString Evenement(const QString& attributs, const QString& enfants) {
  QString texte = enfants;
  for (const QString& d : {u"a@x.fr"_qs, u"b@x.fr"_qs})
    texte.replace(u"{"_qs + d + u"}"_qs, TypeLoginChiffre::Create(d).EnChaine());
  // The metainfo attribute carries the class name in capitals. Lire passes no class of its own to
  // the deserialiser, so the element has to say what it is.
  return u"<EVENT metainfo=\"TRESULTATENVOICOURRIER\" "_qs + attributs + u">"_qs + texte + u"</EVENT>"_qs;
}

IPtr<IEvenementEnvoiCourrier> Lire(const QString& xml) {
  TDocumentDom document;
  // XML that cannot be parsed raises a plain Exception, not EConvertError, so a badly written
  // fixture cannot pass for the conversion failure that the faulty events below must cause.
  if (!TDocumentDom::ChargerTexte(xml, document)) throw Exception(u"fixture illisible"_qs);
  return Interroger<IEvenementEnvoiCourrier>(TFSSerialisationXml::DeserialiserDepuisXml(document.documentElement()));
}

// The journal's XML read in any child order; empty errors and unknown
// children left out; a count or attribute that is not a number stops the
// reading.
TEST_F(ResultatEnvoiMailServeur, EvenementDuJournal) {
  const QString attributs = u"genreUtilisateur=\"2\" identUtilisateur=\"17\""_qs;
  struct Cas {
    const char* nom;
    QString xml;
    int32_t n, e;
    QStringList destinataires, erreurs;
  };
  // The first case lists b before a and expects them sorted. The second puts the errors first,
  // adds an unknown child and two empty errors in both XML spellings, and keeps one error out of
  // three. The last has no Destinataires element at all, which reads as an empty list.
  const std::vector<Cas> cas = {
      {"ordre écrit",
       Evenement(attributs,
                 u"<NbSucces>3</NbSucces><NbEchec>1</NbEchec><Destinataires><Destinataire>{b@x.fr}</Destinataire>"
                 u"<Destinataire>{a@x.fr}</Destinataire></Destinataires><Erreurs><Erreur>550 inconnu</Erreur>"
                 u"</Erreurs>"_qs),
       3,
       1,
       {u"a@x.fr"_qs, u"b@x.fr"_qs},
       {u"550 inconnu"_qs}},
      {"autre ordre",
       Evenement(attributs,
                 u"<Erreurs><Erreur>421 occupé</Erreur><Erreur/><Erreur></Erreur></Erreurs><Autre>9</Autre>"
                 u"<Destinataires><Destinataire>{a@x.fr}</Destinataire></Destinataires>"
                 u"<NbEchec>2</NbEchec><NbSucces>0</NbSucces>"_qs),
       0,
       2,
       {u"a@x.fr"_qs},
       {u"421 occupé"_qs}},
      {"sans erreur",
       Evenement(attributs, u"<NbSucces>1</NbSucces><NbEchec>0</NbEchec><Erreurs><Erreur/></Erreurs>"_qs),
       1,
       0,
       {},
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<IEvenementEnvoiCourrier> evenement = Lire(c.xml);
    auto* r = dynamic_cast<TResultatEnvoiCourrier*>(evenement.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GenreUtilisateur, 2);
    EXPECT_EQ(r->IdentUtilisateur, 17);
    EXPECT_EQ(r->NbSucces, c.n);
    EXPECT_EQ(r->NbEchec, c.e);
    QStringList destinataires, erreurs;
    for (const QString& d : r->Destinataires) destinataires << d;
    for (const IPtr<IResultat>& e : r->GetResultats()) erreurs << e->GetTexte();
    EXPECT_EQ(destinataires, c.destinataires);
    EXPECT_EQ(erreurs, c.erreurs);
    // The event's text is the complete one: the summary and recipients, followed by the texts of
    // the sub-results. That is why it ends with the last error whenever there is one.
    EXPECT_EQ(evenement->TexteEvenement(), TexteCompletResultat(r));
    if (!c.erreurs.isEmpty()) {
      EXPECT_TRUE(evenement->TexteEvenement().endsWith(c.erreurs.last()));
    }
  }
  // The three faults are a user kind that is not a number, a missing identUtilisateur and a count
  // written in words. A missing attribute stops the reading just as a bad one does and is not
  // taken as zero.
  for (const QString& faux :
       {Evenement(u"genreUtilisateur=\"x\" identUtilisateur=\"1\""_qs, {}), Evenement(u"genreUtilisateur=\"1\""_qs, {}),
        Evenement(attributs, u"<NbEchec>deux</NbEchec>"_qs)}) {
    SCOPED_TRACE(faux.toStdString());
    EXPECT_THROW(Lire(faux), EConvertError);
  }
}

// Written into the journal's element and read back by the same class.
TEST_F(ResultatEnvoiMailServeur, EvenementEcritPuisRelu) {
  const auto courrier = Resultat<TResultatEnvoiCourrier>(1, 2, {u"b@x.fr"_qs, u"a@x.fr"_qs});
  courrier->GenreUtilisateur = 4;
  courrier->IdentUtilisateur = 8;
  courrier->AjouterResultat(IPtr<IResultat>(Creer<TErreur>(u"refus"_qs)).get());
  // A plain result without any error text is added next to the real error. It does not come back
  // from the journal, which is why one sub-result is expected after reading and not two.
  courrier->AjouterResultat(IPtr<IResultat>(Creer<TResultat>()).get());
  TDocumentDom document = TDocumentDom::Creer();
  const TNoeudDom element = document.appendChild(document.createElement(u"EVENT"_qs));
  TFSSerialisationXml::SerialiserDansXml(element, static_cast<IEvenementJournal*>(courrier.get()));
  QStringList enfants;
  for (const TNoeudDom& n : element.childNodes()) enfants << n.nodeName();
  // Writing follows this fixed order even though reading accepts the children in any order.
  EXPECT_EQ(enfants, (QStringList{u"NbSucces"_qs, u"NbEchec"_qs, u"Destinataires"_qs, u"Erreurs"_qs}));
  // The recipients must not appear in clear in the journal. The equality of the two texts below
  // then shows that reading restores them, since both addresses are part of that text.
  EXPECT_FALSE(element.xml().contains(u"a@x.fr"_qs));
  const IPtr<IEvenementEnvoiCourrier> relu = Lire(element.xml());
  auto* r = dynamic_cast<TResultatEnvoiCourrier*>(relu.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTexte().toStdString(), courrier->GetTexte().toStdString());
  EXPECT_EQ(r->GetNombreResultats(), 1);
  EXPECT_TRUE(relu->TexteEvenement().endsWith(u"refus"_qs));
}

class TServiceEnvoiMailEssai : public TObjetInterfacable, public IServiceEnvoiMailServeur {
 public:
  TServiceEnvoiMailEssai() : TObjetInterfacable(true) {}
  bool PermetEnvoi() override { return true; }
  // Notes each request as the categories joined by commas, a space and the journal index, for
  // instance "HIST,SECURITE 0", then returns the prepared text whatever was asked.
  QString GetJournal(std::span<const QString> categories, int32_t indiceJournal) override {
    appels << QStringList(categories.begin(), categories.end()).join(u',') + u' ' + QString::number(indiceJournal);
    return texte;
  }
  // Left empty at first, which plays the empty journal; the test fills it later.
  QString texte;
  QStringList appels;

 protected:
  // Answers for the mail service first and leaves the other interfaces to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceEnvoiMailServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The viewer's model over the server's mail journal: each line shows the
// event's full text; no connection, no service or an empty journal give no
// document; extraction is refused.
TEST_F(ResultatEnvoiMailServeur, SourceDuJournalDansLaVisionneuse) {
  auto* service = Creer<TServiceEnvoiMailEssai>();
  // The counted pointer holds a reference for the whole test, because the raw one is used to the
  // end to set the text and read the calls.
  const IPtr<IServiceEnvoiMailServeur> garde(service);
  TListeProxiesServicesInvocables proxies;
  bool connecte = true;
  // The source receives a function and not a service. The proxy is added after the source is built
  // and is still found when the model loads, so the lookup takes place at reading time and follows
  // a connection that opens or closes later.
  const IPtr<ISourceJournalEvenements> source(Creer<TSourceJournalEvenementEnvoiCourrier>(
      [&] { return ServiceEnvoiMailServeur(connecte ? &proxies : nullptr); }));
  // Connected, but with no proxy in the list yet: this is the case without a service. The next
  // read finds the service with an empty journal, and the one after that has no connection.
  EXPECT_FALSE(source->JournalEvenements({}, 0));
  proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceEnvoiMailServeur::IID, service));
  EXPECT_FALSE(source->JournalEvenements({u"HIST"_qs}, 0));
  connecte = false;
  EXPECT_FALSE(source->JournalEvenements({}, 0));
  connecte = true;
  // A try block is used so that the message can be checked as well as the exception; ADD_FAILURE
  // reports the case where nothing is thrown.
  try {
    source->ExtractionJournal({});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Extraction sur ce journal non implémentée"_qs);
  }

  // The event carries its own MESSAGE, "brut", yet the line expected below is the text built from
  // the counts and the recipient. The viewer must therefore prefer the text of the deserialised
  // event.
  service->texte = u"<ROOT><JOURNALSUIVANT>false</JOURNALSUIVANT><EVENTS>"_qs +
                   Evenement(u"genreUtilisateur=\"1\" identUtilisateur=\"2\""_qs,
                             u"<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><DATE>2024-03-05T08:05:00.000+01:00</DATE>"
                             u"<MESSAGE>brut</MESSAGE><NbSucces>0</NbSucces><NbEchec>1</NbEchec><Destinataires>"
                             u"<Destinataire>{a@x.fr}</Destinataire></Destinataires>"_qs) +
                   u"</EVENTS></ROOT>"_qs;
  auto* modele = Creer<TModeleJournalEvenements>();
  // Holds a reference to the model while the test works through the raw pointer.
  const IPtr<IActualisable> gardeModele(modele);
  modele->Initialiser(source.get(), {u"HIST"_qs, u"SECURITE"_qs}, {});
  ASSERT_EQ(modele->NombreLignes(), 1);
  EXPECT_EQ(modele->MessageEvenement(0),
            u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est a@x.fr."_qs);
  EXPECT_EQ(service->appels.last(), u"HIST,SECURITE 0"_qs);
}

// The test data server's mail sending service over the link: whether it
// sends, and its journal read by the source into the viewer's model.
using JournalEnvoiServeurEssai = test::ServiceEssai;
// The alias gives this test a suite name of its own on the shared service fixture. The SetUp of
// the class above does not run here, so the declarations are made in the body, before the server
// starts and any event is read.
TEST_F(JournalEnvoiServeurEssai, ServiceDuServeurDEssai) {
  test::DeclarerMetaInfosServeurEssai();
  DeclarerResultatsEnvoiMailServeur();
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  const QString evenement = Evenement(u"genreUtilisateur=\"1\" identUtilisateur=\"7\""_qs,
                                      u"<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT>"
                                      u"<DATE>2024-03-05T08:05:00.000+01:00</DATE><NbSucces>2</NbSucces>"
                                      u"<NbEchec>0</NbEchec>"_qs);
  QJsonObject smtp{{u"envoi_possible"_qs, true},
                   {u"journal_envoi"_qs,
                    u"<ROOT><JOURNALSUIVANT>false</JOURNALSUIVANT><EVENTS>"_qs + evenement + u"</EVENTS></ROOT>"_qs}};
  // The scenario names the service in its list and describes it under the same key: whether
  // sending is possible, and the journal text to return.
  const QJsonObject scenario{{u"services"_qs, QJsonArray{u"configuration_smtp"_qs}}, {u"configuration_smtp"_qs, smtp}};
  QString erreur;
  // The start, the console's opening and the service are ASSERTs because each later step uses the
  // one before it.
  ASSERT_TRUE(serveur.Demarrer(QJsonDocument(scenario).toJson(), erreur)) << erreur.toStdString();
  test::TConsoleEssai console(attente.get());
  ASSERT_TRUE(test::OuvrirConsoleArmee(console, serveur));
  const IPtr<IServiceEnvoiMailServeur> service = console.Service<IServiceEnvoiMailServeur>();
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->PermetEnvoi());
  // The lambda refers to the local service variable, which is declared first and so outlives the
  // source.
  const IPtr<ISourceJournalEvenements> source(Creer<TSourceJournalEvenementEnvoiCourrier>([&] { return service; }));
  auto* modele = Creer<TModeleJournalEvenements>();
  const IPtr<IActualisable> gardeModele(modele);
  modele->Initialiser(source.get(), {u"HIST"_qs, u"SECURITE"_qs}, {});
  ASSERT_EQ(modele->NombreLignes(), 1);
  // The event has no MESSAGE and no recipients, so this line can come from the counts alone: 2
  // sent and 0 failed.
  EXPECT_EQ(modele->MessageEvenement(0), u"Les 2 courriers électroniques ont été envoyés avec succès."_qs);
}

}  // namespace
}  // namespace orvane
