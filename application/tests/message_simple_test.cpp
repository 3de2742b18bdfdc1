/*
 * Exercises the stack of message services and the free routines that show messages through it,
 * with recording services in place of real boxes. Most tests register a stack in a
 * TDictionnaireExtensions under IPileGestionMessageSimple::IID, pass that dictionary to a routine,
 * then compare the returned answer and the recorded strings. The answer comes from the service at
 * the top of the stack, or is a fixed one when there is no service or the call is made outside the
 * main thread. AfficherResultat adds a choice before the box: a result may be allowed to show
 * itself.
 */
#include "application/messages/message_simple.h"

#include "foundation/systeme/thread.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <functional>
#include <thread>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

TEST(MessageSimple, LaPileFaitRepondreLeServiceDuHaut) {
  const IPtr<TMessagesEnregistres> bas = Creer<TMessagesEnregistres>();
  const IPtr<TMessagesEnregistres> haut = Creer<TMessagesEnregistres>();
  const IPtr<IPileGestionMessageSimple> pile = Creer<TPileGestionMessageSimple>(bas.get());
  EXPECT_EQ(pile->Nombre(), 1);
  EXPECT_EQ(pile->Parametre(), 0);
  // bas is on the stack from construction; haut now sits above it, so the next question must reach
  // haut alone.
  pile->Empiler(haut.get());
  // Answers are scripted through Reponses. bas is given none, and a recording service without a
  // scripted answer returns kResultatOk, as the call after Depiler shows.
  haut->Reponses = {kResultatNon};
  EXPECT_EQ(pile->MessageSimple(true, u"Continuer ?"_qs, u"Titre"_qs, tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatNon);
  EXPECT_EQ(haut->Messages, (QStringList{u"1|Titre|Continuer ?"_qs}));
  EXPECT_TRUE(bas->Messages.isEmpty());
  // Depiler hands back the service it removes. The cast gives both sides of the comparison the
  // interface pointer type.
  EXPECT_EQ(pile->Depiler().get(), static_cast<IGestionMessageSimple*>(haut.get()));
  // With haut gone, bas answers. Its details read 8|0|500: buttons 8, options 0, delay 500.
  EXPECT_EQ(pile->MessageAvecDelai(u"Info"_qs, QString(), 500, tmsMessage, 8, true, 1, 0), kResultatOk);
  EXPECT_EQ(bas->Messages, (QStringList{u"3||Info"_qs}));
  EXPECT_EQ(bas->Details, (QStringList{u"8|0|500"_qs}));
  // This removes bas, the service given at construction: the stack does not keep its first entry
  // and can become empty.
  EXPECT_TRUE(pile->Depiler());
  // Empty: nothing shown; 6 to a message, 0 to a message with a delay.
  EXPECT_FALSE(pile->Depiler());
  EXPECT_EQ(pile->MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatOui);
  EXPECT_EQ(pile->MessageAvecDelai(u"?"_qs, QString(), 10, tmsMessage, 8, true, 1, 0), 0);
}

// Each routine, called without a service and then through a recording one.
struct CasRoutine {
  const char* nom;
  // Takes the dictionary as its argument so that the same call can run twice, first with an empty
  // dictionary and then with a registered stack.
  std::function<int32_t(TDictionnaireExtensions*)> appel;
  QString message;  // "kind|title|text"
  QString details;  // "buttons|options[|delay]"
};

TEST(MessageSimple, LesRoutinesSansServiceRepondentSixEtAvecTransmettentGenreEtBoutons) {
  // The specialised routines choose kind and buttons themselves: information gives kind 0 with
  // buttons 8, confirmation 1 with 3, message 3 with 8. The general routine passes on what it
  // receives, so kind 5 stays 5 and buttons 0x1D3 are recorded in decimal as 467.
  const std::vector<CasRoutine> cas = {
      {"information", [](auto* d) { return AfficherInformation(u"Fait"_qs, u"Serveur"_qs, 0, d); },
       u"0|Serveur|Fait"_qs, u"8|0"_qs},
      {"information HTML", [](auto* d) { return AfficherInformation(u"<b>Fait</b>"_qs, QString(), 1, d); },
       u"0||<b>Fait</b>"_qs, u"8|1"_qs},
      {"confirmation", [](auto* d) { return DemanderConfirmation(u"Supprimer ?"_qs, u"Serveur"_qs, 0, d); },
       u"1|Serveur|Supprimer ?"_qs, u"3|0"_qs},
      {"message", [](auto* d) { return AfficherMessage(u"Texte"_qs, 0, d); }, u"3||Texte"_qs, u"8|0"_qs},
      {"message avec titre", [](auto* d) { return AfficherMessageAvecTitre(u"Texte"_qs, u"T"_qs, 1, d); },
       u"3|T|Texte"_qs, u"8|1"_qs},
      {"avec délai",
       [](auto* d) { return AfficherMessageAvecDelai(u"Publiée"_qs, u"Base"_qs, 10000, 3, 8, true, 1, 0, d); },
       u"3|Base|Publiée"_qs, u"8|0|10000"_qs},
      {"générale",
       [](auto* d) { return MessageSimple(true, u"Choix"_qs, u"G"_qs, 5, 0x1D3, nullptr, false, true, 0, 0, d); },
       u"5|G|Choix"_qs, u"467|0"_qs},
  };
  for (const CasRoutine& c : cas) {
    // A new dictionary for each case, so that the first call finds no stack. The answer is then
    // kResultatOui even for a plain information.
    TDictionnaireExtensions dictionnaire;
    EXPECT_EQ(c.appel(&dictionnaire), kResultatOui) << c.nom;
    const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
    // kResultatNon differs both from the answer without a service and from the recorder's default
    // kResultatOk, so getting it back proves that the service's own answer is returned.
    service->Reponses = {kResultatNon};
    dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                  IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
    EXPECT_EQ(c.appel(&dictionnaire), kResultatNon) << c.nom;
    EXPECT_EQ(service->Messages, QStringList{c.message}) << c.nom;
    EXPECT_EQ(service->Details, QStringList{c.details}) << c.nom;
  }
}

// A result whose error test and own display are set by the test; counts the
// times it was asked to show itself.
class TResultatEssai : public TErreur {
 public:
  TResultatEssai(const QString& texte, bool erreur, bool autonome)
      : TErreur(texte), FErreur(erreur), FAutonome(autonome) {}
  bool EstErreur() override { return FErreur; }
  // Counts the request even when the answer is false, which lets a test tell a result that
  // declined to show itself from one that was never asked.
  bool AffichageAutonome() override {
    ++AffichagesDemandes;
    return FAutonome;
  }
  int AffichagesDemandes = 0;

 private:
  bool FErreur;
  bool FAutonome;
};

// Also records how the box is to be shown: "fit|wait|modality".
class TMessagesEtModalites : public TMessagesEnregistres {
 public:
  // Notes the three display settings, then hands over to the base class, which still records the
  // message and its details and picks the answer. The booleans are written as 1 or 0.
  int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                        uint8_t modalite, uint8_t options) override {
    Modalites.append(QString::number(ajusterLargeur) + u'|' + QString::number(attendre) + u'|' +
                     QString::number(modalite));
    return TMessagesEnregistres::MessageSimple(afficher, texte, titre, type, boutons, contenu, ajusterLargeur, attendre,
                                               modalite, options);
  }
  QStringList Modalites;
};

// One way of showing a result: the first three flags are the input, the remaining fields what must
// be seen afterwards.
struct CasResultat {
  const char* nom;
  bool erreur;
  bool autonome;
  // When false, AfficherResultat must not ask the result to show itself and goes straight to the
  // box.
  bool laisserAfficher;
  int32_t reponse;
  QString message;  // "kind|title|text", empty when no box
  int affichagesDemandes;
};

TEST(MessageSimple, AfficherResultatMontreLeTexteCompletSelonLErreurOuLaisseLeResultatSeMontrer) {
  // An error is shown with kind 0 and any other result with kind 3. In the third case the result
  // shows itself, so no box appears and the answer is kResultatOk. The fourth has the same result
  // but no permission: it is asked 0 times and the box comes back.
  const std::vector<CasResultat> cas = {
      {"erreur", true, false, true, kResultatNon, u"0|Serveur|Échec"_qs, 1},
      {"résultat simple", false, false, true, kResultatNon, u"3|Serveur|Échec"_qs, 1},
      {"se montre lui-même", true, true, true, kResultatOk, QString(), 1},
      {"se montrerait mais pas laissé", true, true, false, kResultatNon, u"0|Serveur|Échec"_qs, 0},
  };
  for (const CasResultat& c : cas) {
    TDictionnaireExtensions dictionnaire;
    const IPtr<TMessagesEtModalites> service = Creer<TMessagesEtModalites>();
    // Any case that goes through the box returns this answer, so kResultatOk can only come from a
    // result that showed itself.
    service->Reponses = {kResultatNon};
    dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                  IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
    const IPtr<TResultatEssai> resultat = Creer<TResultatEssai>(u"Échec"_qs, c.erreur, c.autonome);
    EXPECT_EQ(
        AfficherResultat(resultat.get(), u"Serveur"_qs, c.laisserAfficher, kModaliteDifferee, true, &dictionnaire),
        c.reponse)
        << c.nom;
    EXPECT_EQ(resultat->AffichagesDemandes, c.affichagesDemandes) << c.nom;
    // Without a box there are no details or display settings to compare either, hence the early
    // continue.
    if (c.message.isEmpty()) {
      EXPECT_TRUE(service->Messages.isEmpty()) << c.nom;
      continue;
    }
    EXPECT_EQ(service->Messages, QStringList{c.message}) << c.nom;
    // Close button only, options 0 (the text is never HTML), waited for.
    EXPECT_EQ(service->Details, QStringList{u"8|0"_qs}) << c.nom;
    EXPECT_EQ(service->Modalites, QStringList{u"1|1|2"_qs}) << c.nom;
  }
}

TEST(MessageSimple, AfficherResultatDonneLesDetailsSurPlusieursLignesEtRienPourUnResultatNul) {
  TDictionnaireExtensions dictionnaire;
  const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
  // A null result is accepted: it counts as kResultatOk and opens no box, although a service is
  // available.
  EXPECT_EQ(AfficherResultat(nullptr, u"Serveur"_qs, true, 0, false, &dictionnaire), kResultatOk);
  EXPECT_TRUE(service->Messages.isEmpty());

  const IPtr<IErreur> erreur = Creer<TErreur>(u"Publication refusée"_qs);
  // Added results become detail lines. The main text comes first, then a blank line, the heading,
  // another blank line, and one line for each added result in the order of adding, separated by CR
  // LF.
  erreur->AjouterResultat(Creer<TErreur>(u"<b>base</b> verrouillée"_qs));
  erreur->AjouterResultat(Creer<TErreur>(u"droits insuffisants"_qs));
  EXPECT_EQ(AfficherResultat(erreur.get(), QString(), true, 0, false, &dictionnaire), kResultatOk);
  // The text goes as it is, options 0: the box escapes it.
  EXPECT_EQ(service->Messages, QStringList{u"0||Publication refusée\r\n\r\nDétail :\r\n\r\n"
                                           u"<b>base</b> verrouillée\r\ndroits insuffisants"_qs});
  EXPECT_EQ(service->Details, QStringList{u"8|0"_qs});
}

TEST(MessageSimple, HorsDuThreadPrincipalRienNEstMontreEtLaQuestionEstConfirmee) {
  TDictionnaireExtensions dictionnaire;
  const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
  // The service would say no, so a kResultatOui below cannot have come from it.
  service->Reponses = {kResultatNon};
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
  // The test body has to run on the main thread, otherwise the std::thread below would not be the
  // contrasting case.
  ASSERT_TRUE(TThread::EstThreadPrincipal());
  // Static because the handler must convert to a plain function pointer and so cannot capture; a
  // static local is reachable without capture. It outlives the test, hence the clear before use.
  static QStringList traces;
  traces.clear();
  const QtMessageHandler precedent =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexte, const QString& message) {
        // Keeps only the category of the message routines, so unrelated traces do not disturb the
        // count.
        if (QLatin1String(contexte.category) == QLatin1String("orvane.application.messages")) traces.append(message);
      });
  int32_t reponse = 0;
  int32_t reponseDelai = 0;
  // The join makes the captures by reference valid and guarantees that both answers and the traces
  // are written before they are read.
  std::thread([&] {
    reponse = DemanderConfirmation(u"Supprimer la base ?"_qs, u"Serveur"_qs, 0, &dictionnaire);
    reponseDelai = AfficherMessageAvecDelai(u"Publiée"_qs, QString(), 10000, tmsMessage, 8, true, 1, 0, &dictionnaire);
    // Not shown: nothing to trace.
    MessageSimple(false, u"Silencieux"_qs, QString(), tmsMessage, 8, nullptr, false, true, 0, 0, &dictionnaire);
  }).join();
  // The former handler goes back before the checks, so a failed assertion cannot leave the test's
  // handler installed.
  qInstallMessageHandler(precedent);
  EXPECT_EQ(reponse, kResultatOui);
  EXPECT_EQ(reponseDelai, kResultatOui);
  EXPECT_TRUE(service->Messages.isEmpty());
  // Each question asked from a worker thread is seen in the trace, with its text.
  ASSERT_EQ(traces.size(), 2) << traces.join(u'\n').toStdString();
  EXPECT_TRUE(traces[0].contains(u"Supprimer la base ?"_qs)) << traces[0].toStdString();
  EXPECT_TRUE(traces[0].contains(u"Serveur"_qs)) << traces[0].toStdString();
  EXPECT_TRUE(traces[1].contains(u"Publiée"_qs)) << traces[1].toStdString();
}

}  // namespace
}  // namespace orvane
