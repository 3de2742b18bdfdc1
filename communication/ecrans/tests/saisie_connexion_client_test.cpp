/*
 * Checks the client connection form, the UDP server search and its settings at two levels. The
 * form's logic object is called directly with typed texts, while the modal dialogs are driven by
 * TPiloteDialogue callbacks, installed before the call that opens the dialog and confirmed
 * afterwards through Execute. The search talks to a TSocketFactice whose Etat belongs to the test,
 * so sent datagrams can be counted and failures provoked. Results come back through in-out
 * variables, which the tests preload with recognisable values to tell a kept value from a written
 * one.
 */
#include "communication/ecrans/saisie_connexion_client.h"

#include "communication/ecrans/parametrage_recherche_udp.h"
#include "communication/ecrans/tests/socket_recherche_udp_essai.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/police_icones.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRawFont>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Adresse;
using test::TPiloteDialogue;

// Two verdicts are checked for each row, and they are independent: a port can be accepted on its
// own while the three fields together are refused, and an accepted port can still leave a warning.
TEST(SaisieConnexionClient, BoutonValiderEtMessagesDuPort) {
  struct Cas {
    const char* nom;
    QString hote, port, designation;
    // The verdict on the three fields together, where portValide judges the port alone: a host of
    // two blanks with port 49300 gives false here and true there.
    bool valider;
    bool portValide;
    QString message;
  };
  // A warning, not a refusal. The rows "80" and "http" both expect it with the port accepted, so a
  // service name must be resolved to its number before the reserved range is tested.
  const QString reserve =
      u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
      "compatibilité avec d'autres applications."_qs;
  const std::vector<Cas> cas = {
      {"complet", u"serveur"_qs, u"49300"_qs, u"Lycée"_qs, true, true, {}},
      {"port 0", u"serveur"_qs, u"0"_qs, u"Lycée"_qs, false, false, u"0 n'est pas un numéro de port valide."_qs},
      {"port 65536", u"serveur"_qs, u"65536"_qs, u"Lycée"_qs, false, false,
       u"65536 n'est pas un numéro de port valide."_qs},
      {"port réservé", u"serveur"_qs, u"80"_qs, u"Lycée"_qs, true, true, reserve},
      {"port interdit", u"serveur"_qs, u"49400"_qs, u"Lycée"_qs, false, false,
       u"Le port 49400 n'est pas autorisé dans ce contexte"_qs},
      {"nom de service", u"serveur"_qs, u"http"_qs, u"Lycée"_qs, true, true, reserve},
      {"hôte en blancs", u"  "_qs, u"49300"_qs, u"Lycée"_qs, false, true, {}},
      {"port vide", u"serveur"_qs, u" "_qs, u"Lycée"_qs, false, false, u"Le numéro de port n'est pas renseigné."_qs},
      {"sans désignation", u"serveur"_qs, u"49300"_qs, QString(), false, true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // 49400 is the one port forbidden by the caller. A new object for each row keeps the outcome
    // of one row out of the next.
    TSaisieConnexionClient saisie({49400}, QString(), 0, QString());
    EXPECT_EQ(saisie.ValidationPossible(c.hote, c.port, c.designation), c.valider);
    QString message;
    EXPECT_EQ(saisie.SortiePort(c.port, message), c.portValide);
    // Rows with an empty expected text make no claim about the message; they don't assert that it
    // stays empty.
    if (!c.message.isEmpty()) {
      EXPECT_EQ(message, c.message);
    }
  }
}

// Follows what Valider returns according to what changed. With host "h" and port 100 untouched,
// the product stays and the typed designation is taken; a new host or port loses the product
// unless it comes from a server still held as chosen.
TEST(SaisieConnexionClient, CeQueLaFicheRend) {
  TypeAffichageServeurUDP serveur;
  serveur.Hote = u"trouve"_qs;
  serveur.PortTCP = 49300;
  serveur.GenreProduit = POV_VELMO;
  struct Cas {
    const char* nom;
    // Steps played before Valider, for the rows where a server is chosen and possibly forgotten
    // again.
    std::function<void(TSaisieConnexionClient&)> saisir;
    QString hote, port, designation;
    TypeProduitOrvane produitAttendu;
    // In the rows with a chosen server, even one forgotten since, the constructor's "D" is
    // expected and not the designation typed.
    QString designationAttendue;
  };
  const std::vector<Cas> cas = {
      {"seule la désignation change", {}, u"h"_qs, u"100"_qs, u"Nouvelle"_qs, POV_TREMLINE, u"Nouvelle"_qs},
      {"l'hôte change, aucun serveur choisi", {}, u"autre"_qs, u"100"_qs, u"D"_qs, POV_NONASSIGNE, u"D"_qs},
      {"serveur choisi par la recherche", [&](TSaisieConnexionClient& s) { s.ServeurChoisi(serveur); }, u"trouve"_qs,
       u"49300"_qs, u"ignorée"_qs, POV_VELMO, u"D"_qs},
      {"serveur choisi puis oublié par le port",
       [&](TSaisieConnexionClient& s) {
         // The chosen server has port 49300; leaving the port field with 49301 no longer matches
         // it, so the choice is dropped and Valider returns POV_NONASSIGNE.
         s.ServeurChoisi(serveur);
         QString message;
         s.SortiePort(u"49301"_qs, message);
         EXPECT_FALSE(s.AServeurChoisi());
       },
       u"trouve"_qs, u"49301"_qs, u"x"_qs, POV_NONASSIGNE, u"D"_qs},
      {"serveur choisi puis oublié par l'hôte",
       [&](TSaisieConnexionClient& s) {
         s.ServeurChoisi(serveur);
         // The host counts as much as the port: "ailleurs" differs from "trouve" and drops the
         // choice although 49300 still matches.
         s.SortieHote(u"ailleurs"_qs);
       },
       u"ailleurs"_qs, u"49300"_qs, u"x"_qs, POV_NONASSIGNE, u"D"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TSaisieConnexionClient saisie({}, u"h"_qs, 100, u"D"_qs);
    // Rows without steps hold an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.saisir) c.saisir(saisie);
    QString hote, designation;
    uint16_t port = 0;
    // Preloaded with a real product: the first row expects it back unchanged, the others expect it
    // overwritten.
    TypeProduitOrvane produit = POV_TREMLINE;
    saisie.Valider(c.hote, c.port, c.designation, hote, port, designation, produit);
    EXPECT_EQ(hote, c.hote.trimmed());
    // toUShort gives 0 for text that isn't a number, so the ports of this table have to be written
    // in digits, not as service names.
    EXPECT_EQ(port, c.port.toUShort());
    EXPECT_EQ(produit, c.produitAttendu);
    EXPECT_EQ(designation, c.designationAttendue);
  }
  TSaisieConnexionClient saisie({}, u"h"_qs, 100, u"D"_qs);
  QString hote, designation;
  uint16_t port = 0;
  TypeProduitOrvane produit = POV_NONASSIGNE;
  // "abc!" is neither a number nor a service name. Valider throws on it instead of returning a
  // port, so callers have to check the fields first.
  EXPECT_THROW(saisie.Valider(u"h"_qs, u"abc!"_qs, u"D"_qs, hote, port, designation, produit), Exception);
}

TEST(ParametrageRechercheUDP, Verifications) {
  // Shared by the calls below on purpose: it is still empty after the first two, which shows that
  // neither an empty port nor 80 writes a message.
  QString message;
  EXPECT_TRUE(VerifierPortRechercheUDP(QString(), message));
  EXPECT_TRUE(VerifierPortRechercheUDP(u"80"_qs, message));
  EXPECT_TRUE(message.isEmpty()) << "pas d'avertissement de port réservé";
  EXPECT_FALSE(VerifierPortRechercheUDP(u"0"_qs, message));
  EXPECT_FALSE(message.isEmpty());

  struct Cas {
    QString texte;
    bool valide;
  };
  for (const Cas& c : std::vector<Cas>{{u"239.192.0.48"_qs, true},
                                       {u"239.192.000.048"_qs, true},
                                       {u"239.192.0"_qs, false},
                                       {u"239.192.0.256"_qs, false},
                                       {u"ff02::1"_qs, false},
                                       {QString(), false}}) {
    SCOPED_TRACE(c.texte.toStdString());
    plateforme::AdresseSocket a;
    EXPECT_EQ(VerifierAdresseMulticast(c.texte, a, message), c.valide);
    if (c.valide) {
      EXPECT_EQ(TexteAdresseMulticast(a), u"239.192.0.48"_qs);
    } else {
      // The message is replaced at each refusal, not appended to, and quotes the text as typed;
      // for the empty text only the prefix remains.
      EXPECT_EQ(message, u"Adresse de type IPV4 invalide : "_qs + c.texte);
    }
  }
}

// The current values and the defaults differ in both port and group, so each expectation tells
// which of the two a field was filled from.
TEST(ParametrageRechercheUDP, ReinitialiserPuisValider) {
  TypeParametresRechercheUDP parametres{55000, Adresse("239.192.0.48")};
  const TypeParametresRechercheUDP defauts{11111, Adresse("239.1.2.3")};
  // The pilot has to exist before ParametrerRechercheUDP is called, since that call returns only
  // once the dialog is closed.
  TPiloteDialogue pilote([](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheParametrageRechercheUDP*>(d);
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->EditPort()->text(), u"55000"_qs);
    EXPECT_EQ(fiche->EditAdresseMulticastIPV4()->maxLength(), 15);
    // Refills the fields from defauts, 55000 giving way to 11111; the click on BoutonValider then
    // carries them into parametres.
    fiche->BoutonReInitialiser()->click();
    EXPECT_EQ(fiche->EditAdresseMulticastIPV4()->text(), u"239.1.2.3"_qs);
    EXPECT_EQ(fiche->BoutonValider()->minimumWidth(), fiche->BoutonAnnuler()->minimumWidth());
    fiche->BoutonValider()->click();
  });
  EXPECT_TRUE(ParametrerRechercheUDP(parametres, defauts));
  // Confirms that the callback ran. Without this, a dialog that never opened would leave the
  // expectations inside it unchecked.
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(parametres.PortUDP, 11111);
  EXPECT_EQ(TexteAdresseMulticast(parametres.AdresseMulticast), u"239.1.2.3"_qs);
}

// "Valider" checks both fields whatever the focus path: Tab from an invalid
// group reaches "Réinitialiser", which skips the check on leaving. The error
// is shown, the dialog stays open, and nothing is thrown.
TEST(ParametrageRechercheUDP, ValiderVerifieQuelQueSoitLeChemin) {
  test::TMessagesProgramme messages;
  struct Cas {
    const char* nom;
    QString port, groupe;
    QString message;
  };
  const std::vector<Cas> cas = {
      {"groupe invalide", u"55000"_qs, u"239.1"_qs, u"3||Adresse de type IPV4 invalide : 239.1"_qs},
      {"port vide", u" "_qs, u"239.1.2.3"_qs, u"3||Le numéro de port n'est pas renseigné."_qs},
      {"port invalide", u"70000"_qs, u"239.1.2.3"_qs, u"3||70000 n'est pas un numéro de port valide."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Emptied for each row so that last() can't return the message of the row before.
    messages->Messages.clear();
    TypeParametresRechercheUDP parametres{55000, Adresse("239.192.0.48")};
    // Read inside the callback and tested after it, because by then the dialog has been closed by
    // the cancel button.
    bool resteOuvert = false;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheParametrageRechercheUDP*>(d);
      ASSERT_NE(fiche, nullptr);
      fiche->EditPort()->setText(c.port);
      fiche->EditAdresseMulticastIPV4()->setText(c.groupe);
      // Focus goes from the group field to the reset button, and pending events are processed, so
      // that the focus change is complete before BoutonValider is clicked.
      fiche->EditAdresseMulticastIPV4()->setFocus();
      fiche->BoutonReInitialiser()->setFocus();
      QApplication::processEvents();
      fiche->BoutonValider()->click();
      resteOuvert = fiche->isVisible();
      // The refused validation left the dialog open, so it has to be cancelled for the blocking
      // call to return, with false.
      fiche->BoutonAnnuler()->click();
    });
    EXPECT_NO_THROW(EXPECT_FALSE(ParametrerRechercheUDP(parametres, parametres)));
    EXPECT_TRUE(pilote.Execute());
    EXPECT_TRUE(resteOuvert);
    // An ASSERT and not an EXPECT: last() must not be called on an empty list.
    ASSERT_FALSE(messages->Messages.isEmpty());
    EXPECT_EQ(messages->Messages.last(), c.message);
    EXPECT_EQ(parametres.PortUDP, 55000);
  }
}

// Holds the application information that the forms receive as a raw pointer. The tests declare it
// ahead of the forms, so it is destroyed after them.
struct Identite {
  IPtr<IInformationApplication> info{
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 1, 0, 10})};
};

// The two forms differ only in the fifth argument, which decides whether the search panel is
// offered.
TEST(SaisieConnexionClient, PanneauDeRechercheSelonLAppelant) {
  Identite i;
  const TypeParametresRechercheUDP p{55000, Adresse("239.192.0.48")};
  TFicheSaisieConnexionClient sans(nullptr, i.info.get(), p, p, false, 4, 0, 0, {}, QString(), 0, QString());
  TFicheSaisieConnexionClient avec(nullptr, i.info.get(), p, p, true, 4, 0, 0, {}, QString(), 0, QString());
  // isHidden and not isVisible: neither form is shown, so isVisible would be false for both and
  // tell nothing.
  EXPECT_TRUE(sans.PanelRechercheUDP()->isHidden());
  EXPECT_FALSE(avec.PanelRechercheUDP()->isHidden());
  EXPECT_EQ(sans.windowTitle(), u"Modifier le serveur"_qs);
  EXPECT_TRUE(sans.EditPort()->text().isEmpty()) << "port 0 : vide";
  EXPECT_FALSE(sans.BtnValider()->isEnabled());
  sans.EditNomDHote()->setText(u"serveur"_qs);
  sans.EditPort()->setText(u"49300"_qs);
  sans.EditDescription()->setText(u"Lycée"_qs);
  EXPECT_TRUE(sans.BtnValider()->isEnabled());
  // The button follows each change of text, in both directions: setText alone is enough to disable
  // it again, without leaving the field.
  sans.EditPort()->setText(u"0"_qs);
  EXPECT_FALSE(sans.BtnValider()->isEnabled());
}

// The pixels of the widget's face that differ from its corner's.
int PixelsDessines(QWidget* widget) {
  // The widget is never shown or laid out by a parent, so it is given its preferred size before
  // being rendered.
  widget->resize(widget->sizeHint());
  const QImage image = widget->grab().toImage();
  // The corner pixel stands for the background, so the count only means something when nothing is
  // drawn in that corner; a face of one colour gives 0.
  const QRgb fond = image.pixel(0, 0);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != fond ? 1 : 0;
  return n;
}

// With the icon font loaded, the search's settings button shows a glyph of
// the font and the direct connection's search button a picture of its own
// (not the square of a missing one): neither face is blank.
TEST(SaisieConnexionClient, BoutonsDeRechercheVisiblesAvecLaPoliceDIcones) {
  // The font has to be loaded before the buttons are made and drawn; without it the glyph checks
  // below would prove nothing, hence the ASSERT.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  Identite i;
  const TypeParametresRechercheUDP p{55000, Adresse("239.192.0.48")};
  TFicheSaisieConnexionClient connexion(nullptr, i.info.get(), p, p, true, 4, 0, 0, {}, QString(), 0, QString());
  auto* rechercher = dynamic_cast<TOvFlatBoutonImage*>(connexion.BtnRechercherServeurUDP());
  ASSERT_NE(rechercher, nullptr);
  // The pixel count alone wouldn't do here, since the square drawn for a missing picture also
  // differs from the background.
  EXPECT_TRUE(RessourceImageExiste(rechercher->ResourceName())) << rechercher->ResourceName().toStdString();
  EXPECT_GT(PixelsDessines(rechercher), 20);

  // Declared before the form, which owns the socket, because the socket keeps a pointer to this
  // state until it is destroyed.
  test::TSocketFactice::Etat etat;
  TFicheRechercheServeurParUDP recherche(nullptr, std::make_unique<test::TSocketFactice>(&etat));
  TOvFlatBoutonImage* parametrage = recherche.BoutonParametrage();
  ASSERT_NE(parametrage->Glyph(), 0u);
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(16);
  // QFont can silently fall back on another family, so the glyph is looked up in the raw font
  // really selected.
  EXPECT_TRUE(QRawFont::fromFont(police).supportsCharacter(parametrage->Glyph()));
  EXPECT_GT(PixelsDessines(parametrage), 20);
  // A button without face nor glyph is blank: the count says what is drawn.
  TOvFlatBoutonImage vide;
  vide.SetDrawButtonFace(false);
  vide.SetInfoChar(TypeInfoChar::Empty());
  EXPECT_EQ(PixelsDessines(&vide), 0);
}

// The whole road: the search opened from the connection dialog, a server
// answering through the socket, chosen, and the dialog closing with it.
TEST(SaisieConnexionClient, ServeurChoisiParLaRecherche) {
  Identite i;
  test::TSocketFactice::Etat etat;
  TypeParametresRechercheUDP parametres{55000, Adresse("239.192.0.48")};
  const TypeParametresRechercheUDP defauts = parametres;
  bool rechercheVue = false;
  // The pilots are nested because the dialogs are: the search opens from a click made inside the
  // connection dialog's callback, and its own pilot has to be ready by then.
  TPiloteDialogue connexion([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheSaisieConnexionClient*>(d);
    ASSERT_NE(fiche, nullptr);
    TPiloteDialogue recherche([&](QDialog* r) {
      auto* f = dynamic_cast<TFicheRechercheServeurParUDP*>(r);
      ASSERT_NE(f, nullptr);
      rechercheVue = true;
      EXPECT_EQ(f->EditPortUDP()->text(), u"55000"_qs);
      EXPECT_EQ(f->ListeServeursUDP()->Vue().NombreColonnes(), 3);
      EXPECT_EQ(f->BoutonCreer()->text(), u"Sélectionner"_qs);
      // Every column in view.
      EXPECT_GE(f->ListeServeursUDP()->width(), f->ListeServeursUDP()->LargeurTotaleColonnes());
      // Opening the search sends one query by itself, before any action of the user.
      EXPECT_EQ(etat.envois.size(), 1u);
      f->Recherche().TraiterDatagramme(test::Reponse(test::Description(u"edt"_qs, u"Lycée"_qs)),
                                       Adresse("10.0.0.7:55000"));
      ASSERT_EQ(f->ListeServeursUDP()->Vue().NombreLignes(), 1);
      // An answer in the list isn't selected by itself; the button waits for a row to be chosen.
      EXPECT_FALSE(f->BoutonCreer()->isEnabled());
      // The user clicks the row.
      const TVueGrille vue = f->ListeServeursUDP()->Vue();
      QWidget* grille = vue.Widget();
      // Lines count from 1 here, so RowDeLigne(1) gives the grid row of the single server, and the
      // middle of its first cell is a sure place to click.
      const QPoint point = vue.CellRect(0, vue.RowDeLigne(1), false).center();
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event: the left button is down for the press
        // and no button is down for the release.
        QMouseEvent clic(type, point, grille->mapToGlobal(point), Qt::LeftButton,
                         type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grille, &clic);
      }
      EXPECT_TRUE(f->BoutonCreer()->isEnabled());
      f->BoutonCreer()->click();
    });
    // Returns once the search is closed. Nothing here validates the connection dialog: the chosen
    // server is enough to close it.
    fiche->BtnRechercherServeurUDP()->click();
    EXPECT_TRUE(recherche.Execute());
  });
  // Old values that show what the choice replaces: host and port change, while the designation
  // stays and doesn't become the "Lycée" of the answer.
  QString hote = u"ancien"_qs, designation = u"Désignation"_qs;
  uint16_t port = 1500;
  TypeProduitOrvane produit = POV_NONASSIGNE;
  // Products and applications are passed as masks with one bit per enumeration value; the answer
  // built by Description carries both values asked for.
  EXPECT_TRUE(SaisirConnexionClient(i.info.get(), defauts, parametres, true, 4, 1u << POV_VELMO,
                                    1u << GAI_ServeurDonnees, {}, hote, port, designation, produit,
                                    [&] { return std::make_unique<test::TSocketFactice>(&etat); }));
  EXPECT_TRUE(connexion.Execute());
  EXPECT_TRUE(rechercheVue);
  EXPECT_EQ(hote, u"edt"_qs);
  EXPECT_EQ(port, 49300);
  EXPECT_EQ(designation, u"Désignation"_qs);
  EXPECT_EQ(produit, POV_VELMO);
}

// No pilot is needed: a search whose socket can't be opened closes by itself, returns false and
// leaves the port at 55000.
TEST(RechercheServeurParUDP, EchecDInitialisationFermeLaFicheEtRendLesParametres) {
  Identite i;
  test::TSocketFactice::Etat etat;
  // Any text that isn't empty makes TSocketFactice::Ouvrir fail and name this call.
  etat.appelEnEchec = u"socket"_qs;
  TypeParametresRechercheUDP parametres{55000, Adresse("239.192.0.48")};
  TypeAffichageServeurUDP serveur;
  EXPECT_FALSE(RechercherServeurParUDP(parametres, parametres, i.info.get(), true, 4, 0, 0, u"OK"_qs, serveur, {}, {},
                                       [&] { return std::make_unique<test::TSocketFactice>(&etat); }));
  EXPECT_EQ(parametres.PortUDP, 55000);
  // The failure comes before the first query, so nothing was sent.
  EXPECT_TRUE(etat.envois.empty());
}

}  // namespace
}  // namespace orvane
