// The password rules of a served base: the check of a typed password
// against the server's policy (minimum length, required kinds of
// characters, forbidden texts, a new password different from the current
// one) and the check-list that shows the policy, first without marks, then,
// after a failed check, with a green tick or a red cross before each rule.
// The check reports, it never raises. The documents are the HTML subset of
// the HTML viewer; its pictures come from the image cache.
//
//   TypesPwdChar manquants; bool court, repetitions, chaines;
//   if (!TUtilitaireMotDePasse::VerifContrainte(8, options, mdp, {}, false, false,
//                                               manquants, court, repetitions, chaines)) ...
//   QString html = TUtilitaireMotDePasse::DocumentContraintes(8, options, false, false);
//
// Thread-safe (no state).
#pragma once

#include "application/identite/information_application_programme.h"
#include "contrats/authentification_contrat.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/text/classes_caracteres_mot_de_passe.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SLeMotDePasseDoit, "Le mot de passe doit :");
OV_TEXTE_RESSOURCE(SContraintePasswordTaille, "contenir au moins %d caractères");
OV_TEXTE_RESSOURCE(SContraintePasswordChiffre, "contenir au moins un caractère numérique");
OV_TEXTE_RESSOURCE(SContraintePasswordLettre, "contenir au moins une lettre");
OV_TEXTE_RESSOURCE(SContraintePasswordSpecial, "contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)");
OV_TEXTE_RESSOURCE(SContraintePasswordMajMin, "mélanger des minuscules et des majuscules");
OV_TEXTE_RESSOURCE(SContraintePasswordLogin, "être différent du nom et de l'identifiant");
OV_TEXTE_RESSOURCE(SContraintePasswordNouveauMDP, "être différent du mot de passe actuel");
OV_TEXTE_RESSOURCE(SLienPolitiqueMdP, "Renforcer la sécurité et éviter le piratage des comptes");
// The language of the maker's advice page.
OV_TEXTE_RESSOURCE(SLangueLienPolitiqueMdP, "fr");

// The lines of the check-list, in display order.
enum class TLigneAAfficher : uint8_t { Taille, Chiffre, Lettre, Special, MajMin, Login, NouveauMDP };

// What a check found wrong; every member false (or empty) when it passed.
struct TypeErreursMotDePasse {
  TypesPwdChar TypesManquants;
  bool TropCourt = false;
  bool Repetitions = false;
  bool Chaines = false;
  // The new password equals the current one (the caller's finding).
  bool Identique = false;
};

class TUtilitaireMotDePasse : public TClasseNonInstanciable {
 public:
  // True when the password meets every rule: the minimum length (UTF-16
  // units; 0 or less never fails), the classes the options require (option 4
  // requires none; only unaccented ASCII letters are letters), none of the
  // forbidden texts equal to it ignoring case (equality, not containment),
  // and, when interdireMDPIdentique, motDePasseIdentique false. The out
  // values say which rules failed; errRepetitions is always false.
  static bool VerifContrainte(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse optionsGenerationMotDePasse,
                              const QString& motDePasse, const QStringList& chainesInterdites,
                              bool interdireMDPIdentique, bool motDePasseIdentique, TypesPwdChar& errTypesManquants,
                              bool& errTropCourt, bool& errRepetitions, bool& errChaines);

  // The classes the options require.
  static TypesPwdChar TypesObligatoires(TypeOptionsGenerationMotDePasse options);

  // The check-list without marks: the lines of the policy.
  static QString DocumentContraintes(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                     bool chaineInterditesPresente, bool interdireMDPIdentique);
  // The check-list with marks after a check: each line shown with a green
  // tick ("CocheVerte") when met, a red cross ("CocheCroixRouge") when not.
  // chainesPassees: forbidden texts were given to the check.
  static QString DocumentContraintesCoches(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                           bool chainesPassees, bool interdireMDPIdentique,
                                           const TypeErreursMotDePasse& erreurs);
  // Runs VerifContrainte and gives the check-list with marks in document;
  // answers the check's result.
  static bool VerifContraintesDocument(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                       const QString& motDePasse, const QStringList& chainesInterdites,
                                       bool interdireMDPIdentique, bool motDePasseIdentique, QString& document);
};

// The address of the maker's advice page on secure passwords for the
// application: its redirection page "comment-renforcer-securite" in the
// language of the translatable text "fr", flag "clientlourd", then
// "&type=LienDocProduit".
QString AdresseLienPolitiqueMdP(IInformationApplication* infosApplication);

}  // namespace orvane
