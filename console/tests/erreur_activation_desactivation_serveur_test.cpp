/*
 * Checks the errors a server raises when it refuses to be put into or taken out of service. They
 * are written by one binary formatter and read back by another, then their handlers are run to see
 * which message appears, what they answer and how they change the request's context or the page to
 * open. Messages are caught by a collector that also supplies the answers to questions. The class
 * declarations, the command line and the extension dictionary are shared by the whole process, so
 * the fixture or the test puts them back.
 */
#include "console/services/erreur_activation_desactivation_serveur.h"

#include "application/identite/information_application_programme.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/values/ligne_de_commande.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "testing/application_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>

namespace orvane {
namespace {

using test::Booleen;
using test::Chaine;
using test::Entier;

// Every field of the family set to values of its own, from the class's wire name.
void Remplir(EErreurActivationDesactivationServeur& e, const QString& nom, bool recuperable) {
  e.SetMessage(u"Refus "_qs + nom);
  e.FTitre = u"Titre "_qs + nom;
  e.FRecuperable = recuperable;
  // The tests on the type are independent of one another, so an object that belongs to several of
  // these classes gets the fields of each.
  if (auto* base = dynamic_cast<EErreurMiseEnServiceEmplacementBaseInaproprie*>(&e)) {
    base->FNomBase = u"Collège Velmo.vlm"_qs;
    base->FDisqueReseau = true;
  }
  if (auto* clients = dynamic_cast<EErreurArretMiseEnServiceClientsConnectes*>(&e)) {
    clients->FNomServeurDonnees = u"Serveur A"_qs;
    // Six different values, so that a count lost or swapped on the way shows. The fourth is the
    // one that is not sent.
    clients->FDecompteSessions = TypeDecompteSessions{1, 2, 3, 4, 5, 6};
  }
  // Deliberately not the kind expected after reading, GAI_ServeurDonnees; otherwise a value that
  // did cross would go unnoticed.
  if (auto* kel = dynamic_cast<EErreurArretMiseEnServiceClientsConnectesKel*>(&e)) kel->FGenreApplication = GAI_Relais;
}

class ErreursActivationServeur : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared first, then declared: each test starts from exactly the declarations made here,
    // whatever ran before it. Reading an exception back needs its class to be declared.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosErreursActivationServeur();
  }
  void TearDown() override {
    // Ends the replacement of the command line made by the service test; kept here so that it
    // happens even when that test fails midway.
    TLigneDeCommande::RemplacerParametres(std::nullopt);
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }
};

// Each of the 25 classes crosses with its class, message and fields; the
// count of data-exchange clients and the kind of application stay behind.
TEST_F(ErreursActivationServeur, EachClassCrossesWithItsFields) {
  // The loop below only sees the classes in this list, so the count is what reveals one that was
  // dropped from it or added without thought for this test.
  ASSERT_EQ(DescripteursErreursActivationServeur().size(), 25u);
  bool recuperable = false;
  for (const TDescripteurClasseException* descripteur : DescripteursErreursActivationServeur()) {
    const QString nom = QString::fromLatin1(descripteur->nom);
    SCOPED_TRACE(nom.toStdString());
    // Alternates from one class to the next, starting with true, so that both values cross the
    // wire in the course of the loop.
    recuperable = !recuperable;
    const std::unique_ptr<EExceptionSerialisable> envoyee = descripteur->creer();
    ASSERT_NE(envoyee, nullptr);
    // A cast to a reference raises when the class is not of this family, so a foreign entry in the
    // list cannot pass.
    auto& e = dynamic_cast<EErreurActivationDesactivationServeur&>(*envoyee);
    Remplir(e, nom, recuperable);

    IPtr<IBinaryFormatter> emetteur(Creer<TBinaryFormatter>());
    EcrireExceptionSerialisable(emetteur.get(), e);
    const QByteArray octets = static_cast<QBuffer*>(emetteur->GetFlux())->data();
    IPtr<IBinaryFormatter> recepteur(Creer<TBinaryFormatter>());
    recepteur->GetFlux()->write(octets);
    // Writing leaves the position at the end of the stream; without going back to 0 the reader
    // would find nothing.
    recepteur->GetFlux()->seek(0);
    const std::unique_ptr<EExceptionSerialisable> lue = LireExceptionSerialisable(recepteur.get());
    // The reader must consume every byte: a field written but not read would leave some behind.
    EXPECT_TRUE(recepteur->GetFlux()->atEnd());
    ASSERT_NE(lue, nullptr);
    // Compares the address of the descriptor, so the object must be of the very class sent and not
    // of one of its bases.
    EXPECT_EQ(&lue->DescripteurClasseObjet(), descripteur);
    auto* l = dynamic_cast<EErreurActivationDesactivationServeur*>(lue.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Message(), e.Message());
    EXPECT_EQ(l->FTitre, e.FTitre);
    EXPECT_EQ(l->FRecuperable, recuperable);
    // The expected end of the bytes is built up in wire order: title and recoverable flag first,
    // then the fields added by the derived classes.
    QByteArray champs = Chaine(e.FTitre) + Booleen(recuperable);
    if (auto* base = dynamic_cast<EErreurMiseEnServiceEmplacementBaseInaproprie*>(l)) {
      EXPECT_EQ(base->FNomBase, u"Collège Velmo.vlm"_qs);
      EXPECT_TRUE(base->FDisqueReseau);
      champs += Chaine(base->FNomBase) + Booleen(true);
    }
    if (auto* clients = dynamic_cast<EErreurArretMiseEnServiceClientsConnectes*>(l)) {
      EXPECT_EQ(clients->FNomServeurDonnees, u"Serveur A"_qs);
      // The fourth count was 4 when sent and comes back as 0; accordingly only five integers are
      // added to the expected bytes, 1, 2, 3, 5 and 6.
      EXPECT_EQ(clients->FDecompteSessions, (TypeDecompteSessions{1, 2, 3, 0, 5, 6}));
      champs += Chaine(u"Serveur A"_qs) + Entier(1) + Entier(2) + Entier(3) + Entier(5) + Entier(6);
    }
    if (auto* kel = dynamic_cast<EErreurArretMiseEnServiceClientsConnectesKel*>(l)) {
      // Sent as GAI_Relais, read as GAI_ServeurDonnees: the receiver keeps the value its own
      // object was created with.
      EXPECT_EQ(kel->FGenreApplication, GAI_ServeurDonnees);
    }
    // The family's fields close the wire form, after the message.
    EXPECT_TRUE(octets.endsWith(champs)) << test::Hex(octets).toStdString();
  }
}

// What each handler shows, answers, and changes of the request and the page.
TEST_F(ErreursActivationServeur, HandlersShowRelaxOrNameAPage) {
  struct Cas {
    const char* nom;
    std::function<std::unique_ptr<EErreurActivationServeur>()> creer;
    bool resultat;
    bool verifierEmplacement;
    QString page;
    QStringList messages;
  };
  // Turns an example into a function that makes a fresh copy of it. The copy is made with the
  // example's exact type, so the handler of the derived class is the one that runs through the
  // base pointer.
  const auto creer = [](auto exemple) {
    return [exemple] { return std::unique_ptr<EErreurActivationServeur>(new decltype(exemple)(exemple)); };
  };
  const QString depart = u"PARAMETRESCONNEXION"_qs;
  // A caught message reads as a number, the title and the text. Only the error about the location
  // of the base answers true, and it is also the only one that lifts a check, so the request can
  // be repeated without it. The backup and delegation errors instead name the page where the
  // settings are. A recoverable error with no handling of its own shows nothing.
  const std::vector<Cas> cas = {
      {"non récupérable",
       creer(EErreurNonRecuperableActivationServeur(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       depart,
       {u"3|t|m"_qs}},
      {"récupérable sans traitement",
       creer(EErreurRecuperableActivationServeur(u"m"_qs, u"t"_qs, true)),
       false,
       true,
       depart,
       {}},
      {"emplacement de la base",
       creer(EErreurMiseEnServiceEmplacementBaseInaproprie(u"m"_qs, u"t"_qs, true, u"b"_qs, false)),
       true,
       false,
       depart,
       {u"3|t|m"_qs}},
      {"sauvegarde",
       creer(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       u"SAUVEGARDEETARCHIVAGE"_qs,
       {u"3|t|m"_qs}},
      {"sauvegarde en lecture seule",
       creer(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       u"SAUVEGARDEETARCHIVAGE"_qs,
       {u"3|t|m"_qs}},
      {"archivage en lecture seule",
       creer(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       u"SAUVEGARDEETARCHIVAGE"_qs,
       {u"3|t|m"_qs}},
      {"délégations",
       creer(EErreurMiseEnServiceParametresDelegationsIncorrects(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       u"DELEGUERAUTHENTIFICATION"_qs,
       {u"3|t|m"_qs}},
      {"base non chargée",
       creer(EErreurMiseEnServiceBaseNonChargee(u"m"_qs, u"t"_qs, false)),
       false,
       true,
       depart,
       {u"3|t|m"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TMessagesProgramme messages;
    // Both checks start as required, so a handler that lifts one is visible. The check on archive
    // and backup must stay required in every row.
    TypeContexteActivation contexte{true, true};
    QString page = depart;
    EXPECT_EQ(c.creer()->GererErreur(contexte, page), c.resultat);
    EXPECT_EQ(contexte.VerifierEmplacementBase, c.verifierEmplacement);
    EXPECT_TRUE(contexte.VerifierArchiveSauvegarde);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(messages->Messages, c.messages);
  }

  // Taking out of service: the plain refusal, then the question of clients.
  for (const bool oui : {true, false}) {
    test::TMessagesProgramme messages;
    // The answer is prepared before the handler asks. Yes makes it return true and lifts the check
    // on clients; No returns false and leaves the check in place, so a new attempt would meet the
    // same refusal.
    messages->Reponses = {oui ? kResultatOui : kResultatNon};
    TypeContexteDesactivation contexte = TypeContexteDesactivation::Create(MDA_ArretFonctionServeur, true);
    QString page;
    EXPECT_EQ(EErreurArretMiseEnServiceClientsConnectes(u"Arrêter ?"_qs, u"Clients"_qs, true, u"S"_qs, {})
                  .GererErreur(contexte, page),
              oui);
    EXPECT_EQ(contexte.VerifierClients, !oui);
    EXPECT_EQ(contexte.Motif, MDA_ArretFonctionServeur);
    EXPECT_EQ(messages->Messages, QStringList{u"1|Clients|Arrêter ?"_qs});
  }
  test::TMessagesProgramme messages;
  TypeContexteDesactivation contexte = TypeContexteDesactivation::Create(MDA_ArretFonctionServeur, true);
  QString page;
  // Exclusive mode asks no question: the message is shown, the answer is false and the check on
  // clients remains, leaving no way to force the stop.
  EXPECT_FALSE(EErreurArretMiseEnServiceClientEnModeExclusif(u"m"_qs, u"t"_qs, false).GererErreur(contexte, page));
  EXPECT_TRUE(contexte.VerifierClients);
  EXPECT_EQ(messages->Messages, QStringList{u"3|t|m"_qs});
}

// A program running as a system service shows a message that closes by itself.
TEST_F(ErreursActivationServeur, AsAServiceTheMessageClosesByItself) {
  // The -svc parameter is what makes the program count as a service here. It has to be in place
  // before the message is shown.
  TLigneDeCommande::RemplacerParametres(QStringList{u"AdminServeur"_qs, u"-svc"_qs});
  test::TMessagesProgramme messages;
  EErreurMiseEnServiceFichierInaccessible(u"Fichier"_qs, u"Titre"_qs, false).AfficherMessageDErreur();
  EXPECT_EQ(messages->Messages, QStringList{u"3|Titre|Fichier"_qs});
  EXPECT_EQ(messages->Details, QStringList{u"8|1|10000"_qs});
}

// The product family's message: one line per kind of connected client,
// the applications named within the console's product, then the question.
TEST_F(ErreursActivationServeur, ProductFamilyMessageLineByLine) {
  IPtr<IInformationApplication> console(
      Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                     TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune));
  // The message looks up the console's identity in this dictionary, so it is registered before any
  // message is built. The dictionary outlives the test, hence the removal at the end.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IInformationApplication::IID, console);
  // The expected names come from the same identity that the message uses, so the rows check the
  // sentences and their order, not the product's wording.
  const QString web = console->TexteVersionProduit(TypeVersion{}, 0, OTV_Titre, POV_VELMO, GAI_ServiceWeb);
  const QString http = console->TexteVersionProduit(TypeVersion{}, 0, OTV_Titre, POV_VELMO, GAI_ServeurHttp);
  const QString relais = console->TexteVersionProduit(TypeVersion{}, 0, OTV_Titre, POV_VELMO, GAI_Relais);
  // With an empty name the comparison would still succeed on a sentence that names no application.
  ASSERT_FALSE(web.isEmpty());
  struct Cas {
    const char* nom;
    TypeDecompteSessions decompte;
    TypeGenreApplicationOrvane genre;
    QString message;
  };
  // The counts used are the first for users, the second for HTTP servers, the third for web
  // services and the fifth for relays; a count of 0 gives no line. In the last row 3, 2 and 1 give
  // three lines, with "Un ... est connecté" for the single relay, while the 7 in fourth place
  // gives none. The question closes every message and says "relais" instead of "serveur" when the
  // kind is GAI_Relais.
  const std::vector<Cas> cas = {
      {"rien", {}, GAI_ServeurDonnees, u"Confirmez-vous l'arrêt du serveur ?"_qs},
      {"un client, relais",
       {1, 0, 0, 0, 0, 0},
       GAI_Relais,
       u"Un utilisateur est connecté.\r\nConfirmez-vous l'arrêt du relais ?"_qs},
      {"0 client, 1 service web, 2 relais",
       {0, 0, 1, 0, 2, 0},
       GAI_ServeurDonnees,
       u"La base est publiée sur Internet avec "_qs + web + u".\r\n2 "_qs + relais +
           u" sont connectés.\r\nConfirmez-vous l'arrêt du serveur ?"_qs},
      {"tout",
       {3, 2, 0, 7, 1, 0},
       GAI_ServeurDonnees,
       u"3 utilisateurs sont connectés.\r\n2 "_qs + http + u" sont connectés.\r\nUn "_qs + relais +
           u" est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The text "m" and the title "t" given here must not show: this class composes its message
    // from the counts and leaves the title empty.
    EErreurArretMiseEnServiceClientsConnectesKel e(u"m"_qs, u"t"_qs, true, u"S"_qs, c.decompte);
    e.FGenreApplication = c.genre;
    EXPECT_EQ(e.MessageErreur(), c.message);
    EXPECT_TRUE(e.TitreErreur().isEmpty());
  }
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IInformationApplication::IID);
}

}  // namespace
}  // namespace orvane
