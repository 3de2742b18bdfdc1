/*
 * Holds an editable copy of the mail profiles in which the status of an article decides how it is
 * sent: as an addition, as a change or not at all. Edits touch the table and the list of deleted
 * identifiers; the service is called when EnvoyerModifications replays both. Sending leaves
 * statuses and pending deletions as they are, and Charger is what clears them.
 */
#include "mail/parametres/profils_messagerie.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"

namespace orvane {

TAffichageProfilMessagerie::TAffichageProfilMessagerie()
    : FOrdreNom(CreerOrdreSurChamps(true, {QStringLiteral("Profil.Nom")})) {}

void TAffichageProfilMessagerie::Charger(const TArrayProfilMessagerie& profils) {
  Vider();
  FSuppressions.clear();
  for (const TypeProfilMessagerie& profil : profils) AjouterArticle(TypeAffProfilMessagerie{profil, SMP_NonModifie});
}

Cardinal TAffichageProfilMessagerie::CreerProfil(const QString& nom) {
  // The identifier stays empty: SMP_Cree makes the sending call AjouterProfil, which is given no
  // separate identifier.
  TypeAffProfilMessagerie article{{QString(), nom, ConfigSmtpParDefaut()}, SMP_Cree};
  InitialiserValeursChiffrees(article.Profil.ConfigSmtp);
  return AjouterArticle(article);
}

bool TAffichageProfilMessagerie::Renommer(Cardinal numero, const QString& nom) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(numero, article)) return false;
  article.Profil.Nom = nom;
  // A profile created here keeps SMP_Cree, since the service cannot modify what it has not
  // received. Created then renamed, it goes out as one addition under its last name.
  if (article.Statut != SMP_Cree) article.Statut = SMP_Modifie;
  return ModifierArticle(numero, article);
}

bool TAffichageProfilMessagerie::EnregistrerConfig(Cardinal numero, const TypeConfigSmtp& config) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(numero, article) || Equals(config, article.Profil.ConfigSmtp)) return false;
  article.Profil.ConfigSmtp = config;
  if (article.Statut != SMP_Cree) article.Statut = SMP_Modifie;
  return ModifierArticle(numero, article);
}

void TAffichageProfilMessagerie::SupprimerProfil(Cardinal numero) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(numero, article)) return;
  // Noted before the article is removed, as the identifier goes with it.
  if (article.Statut != SMP_Cree) FSuppressions.append(article.Profil.Identifiant);
  SupprimerArticle(numero);
}

QStringList TAffichageProfilMessagerie::EnvoyerModifications(IServiceProfilsMessagerie& service) const {
  QStringList echecs;
  for (const QString& identifiant : FSuppressions) {
    try {
      service.SupprimerProfil(identifiant);
    } catch (const Exception& e) {
      echecs.append(e.Message());
      break;
    }
  }
  for (const Cardinal numero : NumerosArticles()) {
    TypeAffProfilMessagerie article;
    LireArticle(numero, article);
    try {
      if (article.Statut == SMP_Cree)
        service.AjouterProfil(article.Profil);
      else if (article.Statut == SMP_Modifie)
        service.ModifierProfil(article.Profil.Identifiant, article.Profil);
    } catch (const Exception& e) {
      echecs.append(e.Message());
    }
  }
  return echecs;
}

QString ResumeEchecsProfils(const QStringList& echecs) {
  QString resume = Format(SEchecsProfilsMessagerie, {static_cast<int32_t>(echecs.size())});
  for (const QString& echec : echecs) resume += u"\r\n"_qs + echec;
  return resume;
}

}  // namespace orvane
