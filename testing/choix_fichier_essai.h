// File choosers whose answers are scripted, for the tests of commands that
// ask for a file: each request is noted as
// "kind|title|options|folder|extension|filters|name" and answered from the
// script (nullopt: cancelled; an empty script cancels).
//
//   IPtr<test::TFabriqueChoixScripte> choix = Creer<test::TFabriqueChoixScripte>();
//   choix->Reponses = {u"C:\\Bases\\Vide.velmo"_qs};
//   TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/objet_interfacable.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace orvane::test {

// One chooser over the factory's script and notes.
class TChoixScripte : public TObjetInterfacable, public IGUIChoixFichier {
 public:
  // The request list and the script are borrowed from the factory, not copied, so the factory must
  // outlive every chooser it has created.
  TChoixScripte(uint32_t options, QStringList* requetes, std::deque<std::optional<QString>>* reponses, bool local)
      : TObjetInterfacable(true), FOptions(options), FRequetes(requetes), FReponses(reponses), FLocal(local) {}

  // The two flags and the unnamed string are left out of the note, so a test can't check them
  // through the requests.
  bool ChoisirFichier(QString& nom, bool, const QString& titre, const QString&, const QString& dossier,
                      const QString& extension, const TypeDefinitionsFiltre& filtres, bool) override {
    return Repondre(u"ouvrir"_qs, nom, titre, dossier, extension, filtres);
  }
  // An answer from the script needn't name an existing file to pass this check.
  bool FichierAccessible(const QString&, bool) override { return true; }
  bool LireFichier(const QString&, QByteArray&) override { return false; }
  bool ChoisirFichierPourSauvegarde(QString& nom, bool, const QString& titre, const QString&, const QString& dossier,
                                    const QString& extension, const TypeDefinitionsFiltre& filtres) override {
    // Only saving tells local from remote in the noted kind; opening is noted as "ouvrir" for
    // both.
    return Repondre(FLocal ? u"enregistrer local"_qs : u"enregistrer"_qs, nom, titre, dossier, extension, filtres);
  }
  // Unlike the other operations this one touches the disk: it replaces the content of an existing
  // file, and returns false if the file can't be opened or takes fewer bytes than given.
  bool EcrireFichier(const QString& nom, const QByteArray& contenu) override {
    QFile f(nom);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // The request is noted before the script is looked at, so cancelled requests appear too. With
  // the script {nullopt, "a"}, three calls return false, true with nom set to "a", then false, and
  // leave three notes.
  bool Repondre(const QString& genre, QString& nom, const QString& titre, const QString& dossier,
                const QString& extension, const TypeDefinitionsFiltre& filtres) {
    *FRequetes << QStringList{genre,   titre,     QString::number(FOptions, 16),
                              dossier, extension, filtres.ConstruireChaineFiltre(),
                              nom}
                      .join(u'|');
    if (FReponses->empty()) return false;
    // Copied, since pop_front destroys the element that front refers to.
    const std::optional<QString> reponse = FReponses->front();
    FReponses->pop_front();
    // A scripted cancellation is used up like any other answer, and leaves nom as the caller gave
    // it.
    if (!reponse) return false;
    nom = *reponse;
    return true;
  }

  uint32_t FOptions;
  QStringList* FRequetes;
  std::deque<std::optional<QString>>* FReponses;
  bool FLocal;
};

// All choosers made here, local or remote, share one script and one list of requests, so answers
// are consumed in the order of the calls, whichever chooser makes them.
class TFabriqueChoixScripte : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  TFabriqueChoixScripte() : TObjetInterfacable(true) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t options) override {
    return Creer<TChoixScripte>(options, &Requetes, &Reponses, true);
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t) override { return nullptr; }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance*,
                                                    IInvocateurMultiple*) override {
    // Both arguments are ignored, so a test can pass null for them.
    return Creer<TChoixScripte>(FOptionsDistantes, &Requetes, &Reponses, false);
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance*,
                                                          IInvocateurMultiple*) override {
    return nullptr;
  }

  // Grows across all choosers; a test that checks one step at a time clears it in between.
  QStringList Requetes;
  std::deque<std::optional<QString>> Reponses;
  // The model does not hand the options to the remote half: noted as 0.
  uint32_t FOptionsDistantes = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
