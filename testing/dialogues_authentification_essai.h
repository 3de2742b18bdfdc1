// The login dialogs answered from a script, for tests of a server model's
// login: each identification dialog takes the next answer (a login and a
// password, or a cancel when the script is empty) and records the login it
// was opened with; each creation dialog of a first super-administrator
// takes the next one of its own script. Registered under
// IDialoguesAuthentification for the helper's lifetime.
//
//   test::TDialoguesAuthentificationEssai dialogues;
//   dialogues->Identifications = {{u"dupont"_qs, u"faux"_qs}, {u"dupont"_qs, u"juste"_qs}};
//   modele->Deverrouiller();
//   dialogues->Journal     // "identification ''", "identification 'dupont'"
//   dialogues->Sortie = &journal;   // recorded among the test's other events
//
// Main thread only. Passwords are never recorded.
#pragma once

#include "console/services/dialogues_authentification.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace orvane::test {

struct TypeIdentificationEssai {
  QString Login;
  QString MotDePasse;
};

struct TypeNouvelUtilisateurEssai {
  QString Nom;
  QString Prenom;
  QString Login;
  QString MotDePasse;
};

class TDialoguesAuthentificationEnregistres : public TObjetInterfacable, public IDialoguesAuthentification {
 public:
  TDialoguesAuthentificationEnregistres() : TObjetInterfacable(true) {}

  bool SaisirLoginEtMotDePasse(const QString& ATitre, const QString&, const QString& ALoginInitial, QString& ALogin,
                               QString& AMotDePasse) override {
    *Sortie << u"identification '"_qs + ALoginInitial + u"'"_qs + (ATitre.isEmpty() ? QString() : u" "_qs + ATitre);
    if (Identifications.empty()) {
      ALogin.clear();
      AMotDePasse.clear();
      return false;
    }
    ALogin = Identifications.front().Login;
    AMotDePasse = Identifications.front().MotDePasse;
    Identifications.pop_front();
    return true;
  }
  bool SaisirNouvelUtilisateur(const QString& ATitre, const QString& AExplication, TypeOptionsGenerationMotDePasse,
                               int32_t ATailleMin, IInformationApplication*, QString& ANom, QString& APrenom,
                               TypeLoginChiffre& ALogin, TypeMotDePasseChiffre& AMotDePasse) override {
    *Sortie << u"creation "_qs + ATitre + u" '"_qs + ANom + u"' min "_qs + QString::number(ATailleMin);
    Explication = AExplication;
    if (Creations.empty()) return false;
    const TypeNouvelUtilisateurEssai u = Creations.front();
    Creations.pop_front();
    ANom = u.Nom;
    APrenom = u.Prenom;
    ALogin = TypeLoginChiffre::Create(u.Login);
    AMotDePasse = TypeMotDePasseChiffre::Create(u.MotDePasse);
    return true;
  }

  std::deque<TypeIdentificationEssai> Identifications;
  std::deque<TypeNouvelUtilisateurEssai> Creations;
  QStringList Journal;
  // Where the dialogs are recorded: Journal, or the test's own journal.
  QStringList* Sortie = &Journal;
  QString Explication;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDialoguesAuthentification>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TDialoguesAuthentificationEssai {
 public:
  TDialoguesAuthentificationEssai() : FDialogues(Creer<TDialoguesAuthentificationEnregistres>()) {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IDialoguesAuthentification::IID, IPtr<IDialoguesAuthentification>(FDialogues.get()));
  }
  ~TDialoguesAuthentificationEssai() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IDialoguesAuthentification::IID);
  }
  TDialoguesAuthentificationEssai(const TDialoguesAuthentificationEssai&) = delete;
  TDialoguesAuthentificationEssai& operator=(const TDialoguesAuthentificationEssai&) = delete;

  TDialoguesAuthentificationEnregistres* operator->() const { return FDialogues.get(); }

 private:
  IPtr<TDialoguesAuthentificationEnregistres> FDialogues;
};

}  // namespace orvane::test
