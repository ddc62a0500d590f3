/*
 * Keeps the message and the field concerned, which may be null.
 */
#include "identity/EKimlikRowHata.h"

EKimlikRowHata::EKimlikRowHata(QString message, ::Field *field)
    : AppError(std::move(message)), FField(field)
{
}
