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

  bool SaisirLoginEtMotDePasse(const QString& titre, const QString&, const QString& loginInitial, QString& login,
                               QString& motDePasse) override {
    *Sortie << u"identification '"_qs + loginInitial + u"'"_qs + (titre.isEmpty() ? QString() : u" "_qs + titre);
    if (Identifications.empty()) {
      login.clear();
      motDePasse.clear();
      return false;
    }
    login = Identifications.front().Login;
    motDePasse = Identifications.front().MotDePasse;
    Identifications.pop_front();
    return true;
  }
  bool SaisirNouvelUtilisateur(const QString& titre, const QString& explication, TypeOptionsGenerationMotDePasse,
                               int32_t tailleMin, IInformationApplication*, QString& nom, QString& prenom,
                               TypeLoginChiffre& login, TypeMotDePasseChiffre& motDePasse) override {
    *Sortie << u"creation "_qs + titre + u" '"_qs + nom + u"' min "_qs + QString::number(tailleMin);
    Explication = explication;
    if (Creations.empty()) return false;
    const TypeNouvelUtilisateurEssai u = Creations.front();
    Creations.pop_front();
    nom = u.Nom;
    prenom = u.Prenom;
    login = TypeLoginChiffre::Create(u.Login);
    motDePasse = TypeMotDePasseChiffre::Create(u.MotDePasse);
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
