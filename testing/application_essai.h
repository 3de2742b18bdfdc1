// What the tests of the application object share: a registry that records
// every registration and removal by interface name, and a message service
// that records the messages and gives scripted answers.
//
//   TDictionnaireEnregistreur dictionnaire;
//   ... application created with &dictionnaire, Execute ...
//   EXPECT_EQ(dictionnaire.Journal, (QStringList{u"+IInformationApplication"_qs, ...}));
#pragma once

#include "application/evenements/admin_journal_evenement.h"
#include "application/application_commune_orvane.h"
#include "application/identite/contexte_execution.h"
#include "application/evenements/gestion_globale_evenements.h"
#include "application/langues/gestion_icu.h"
#include "application/evenements/journal_evenements_windows.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "application/skin/gestion_skin.h"
#include "application/messages/message_simple.h"
#include "application/identite/services_cadre_provisoires.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <utility>

namespace orvane::test {

// The names of the frame's interfaces, by GUID.
inline QString NomInterfaceCadre(const TGUID& guid) {
  static const std::map<TGUID, QString> noms = {
      {IInformationApplication::IID, u"IInformationApplication"_qs},
      {IContexteExecution::IID, u"IContexteExecution"_qs},
      {ISurchargeRepertoiresWindows::IID, u"ISurchargeRepertoiresWindows"_qs},
      {IPileGestionMessageSimple::IID, u"IPileGestionMessageSimple"_qs},
      {IDossierSpecial::IID, u"IDossierSpecial"_qs},
      {IGestionIcu::IID, u"IGestionIcu"_qs},
      {IGestionGlobaleEvenements::IID, u"IGestionGlobaleEvenements"_qs},
      {IListePersistanceParametresApplicatif::IID, u"IListePersistanceParametresApplicatif"_qs},
      {IAttente::IID, u"IAttente"_qs},
      {IAdminJournalEvenement::IID, u"IAdminJournalEvenement"_qs},
      {IJournalEvenements::IID, u"IJournalEvenements"_qs},
      {IGestionSkin::IID, u"IGestionSkin"_qs},
      {IID_IGestionnaireInterlocuteurs, u"IGestionnaireInterlocuteurs"_qs},
  };
  const auto it = noms.find(guid);
  return it == noms.end() ? guid.ToString() : it->second;
}

// Records "+Name" for each registration and "-Name" for each removal of a
// registered GUID, in order.
class TDictionnaireEnregistreur : public TDictionnaireExtensions {
 public:
  void AjouterExtension(const TGUID& guid, const TReferenceInterface& extension) override {
    TDictionnaireExtensions::AjouterExtension(guid, extension);
    if (extension) Journal.append(u'+' + NomInterfaceCadre(guid));
  }
  void SupprimerExtension(const TGUID& guid) override {
    if (Connait(guid)) Journal.append(u'-' + NomInterfaceCadre(guid));
    TDictionnaireExtensions::SupprimerExtension(guid);
  }

  QStringList Journal;
};

// Records each message as "type|title|text" (its buttons and options, and
// the delay of a self-closing one, as "buttons|options[|delay]" in Details)
// and answers from its script (first in, first out), then with the default
// answer: yes to a question, OK otherwise.
class TMessagesEnregistres : public TObjetInterfacable, public IGestionMessageSimple {
 public:
  TMessagesEnregistres() : TObjetInterfacable(true) {}

  int32_t MessageSimple(bool /*afficher*/, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject* /*contenu*/, bool /*ajusterLargeur*/, bool /*attendre*/,
                        uint8_t /*modalite*/, uint8_t options) override {
    Enregistrer(texte, titre, type, QString::number(boutons) + u'|' + QString::number(options));
    return Reponse(type);
  }
  int32_t MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                           TypeBoutonsMessage boutons, bool /*attendre*/, uint8_t /*modalite*/,
                           uint8_t options) override {
    Enregistrer(texte, titre, type,
                QString::number(boutons) + u'|' + QString::number(options) + u'|' + QString::number(delai));
    return Reponse(type);
  }
  int32_t Parametre() override { return 0; }

  QStringList Messages;
  QStringList Details;
  std::deque<int32_t> Reponses;

 protected:
  void Enregistrer(const QString& texte, const QString& titre, TypeMessageSimple type, const QString& details) {
    Messages.append(QString::number(type) + u'|' + titre + u'|' + texte);
    Details.append(details);
  }
  int32_t Reponse(TypeMessageSimple type) {
    if (!Reponses.empty()) {
      const int32_t r = Reponses.front();
      Reponses.pop_front();
      return r;
    }
    return type == tmsConfirmation ? kResultatOui : kResultatOk;
  }
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A TMessagesEnregistres registered as the program-wide message stack for
// the helper's lifetime, for code that shows messages through the registry.
//
//   test::TMessagesProgramme messages;
//   ... code under test ...
//   EXPECT_EQ(messages->Messages, (QStringList{u"0||texte"_qs}));
class TMessagesProgramme {
 public:
  TMessagesProgramme() : enregistres_(Creer<TMessagesEnregistres>()) {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(enregistres_.get())));
  }
  ~TMessagesProgramme() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TMessagesProgramme(const TMessagesProgramme&) = delete;
  TMessagesProgramme& operator=(const TMessagesProgramme&) = delete;

  TMessagesEnregistres* operator->() const { return enregistres_.get(); }

 private:
  IPtr<TMessagesEnregistres> enregistres_;
};

}  // namespace orvane::test
