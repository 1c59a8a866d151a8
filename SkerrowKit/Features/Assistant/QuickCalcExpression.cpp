/*
 * Parses the calculator's tokens into a flat list of nodes and evaluates that list. The parser's
 * methods call each other from the loosest operator to the tightest, share one read position, and
 * append a node once its operands are in the list, so the root ends up last. compute() relies on
 * that order to work through the list from front to back. A syntax error travels up as an empty
 * index and ends the parse, while errors of arithmetic appear only in compute().
 */
#include "SkerrowKit/Features/Assistant/QuickCalcExpression.h"

#include <cmath>
#include <numbers>

namespace skerrow::QuickCalc {

using Node = Expression::Node;
using Type = Token::Type;

/// Recursive descent, one method per level, lowest precedence first. Recursion only goes deeper through a sign,
/// an exponent or a group, and each of those raises the depth, so `maxDepth` bounds the stack.
class Parser {
public:
    Parser(std::span<const Token> tokens, Expression& out) : m_tokens(tokens), m_out(out) {}

    // Reading an expression is not enough, since it stops at the first token it can't use: for "2
    // 3" it returns the 2 with one token left over, which is an error.
    bool whole()
    {
        const auto root = expression();
        return root && m_at == m_tokens.size();
    }

private:
    using Index = std::optional<std::size_t>;

    // Null past the last token. isOp() accepts that null, so callers can test for an operator
    // without checking for the end first.
    const Token* peek(std::size_t ahead = 0) const
    {
        return m_at + ahead < m_tokens.size() ? &m_tokens[m_at + ahead] : nullptr;
    }
    bool isOp(const Token* token, char op) const { return token && token->type == Type::op && token->op == op; }

    // Returns the new node's index. Indices stay valid while the list grows, which pointers to its
    // nodes would not.
    std::size_t add(Node node)
    {
        m_out.m_nodes.push_back(node);
        return m_out.m_nodes.size() - 1;
    }

    // Runs one nested step with the depth raised. The early return leaves the count raised, which
    // doesn't matter: an empty index ends the whole parse.
    template <typename Inner>
    Index deeper(Inner inner)
    {
        if (++m_depth > maxDepth) return std::nullopt;
        const Index index = inner();
        --m_depth;
        return index;
    }

    // The loop makes + and - group from the left: 8-3-2 becomes (8-3)-2 = 3. A long chain adds
    // nodes without adding depth.
    Index expression()
    {
        Index left = term();
        while (left && (isOp(peek(), '+') || isOp(peek(), '-'))) {
            const char op = m_tokens[m_at++].op;
            const Index right = term();
            if (!right) return std::nullopt;
            left = add({.type = Node::Type::binary, .op = op, .left = *left, .right = *right});
        }
        return left;
    }

    // A % is a remainder only before a number, a name or an opening parenthesis; elsewhere postfix took it as a
    // percent.
    bool remainderAhead() const
    {
        // "10 % 3" is a remainder, but in "10 % -3" the % is followed by an operator, so it is a
        // percent and the result is 0.1 - 3 = -2.9.
        const Token* next = peek(1);
        return isOp(peek(), '%') && next &&
               (next->type == Type::number || next->type == Type::name || next->type == Type::open);
    }

    Index term()
    {
        Index left = unary();
        while (left && (isOp(peek(), '*') || isOp(peek(), '/') || remainderAhead())) {
            const char op = m_tokens[m_at++].op;
            const Index right = unary();
            if (!right) return std::nullopt;
            left = add({.type = Node::Type::binary, .op = op, .left = *left, .right = *right});
        }
        return left;
    }

    // A sign binds looser than ^, because its operand is read down to power(): -2^2 is -(2^2) =
    // -4. A plus sign adds no node, but it raises the depth like a minus.
    Index unary()
    {
        if (isOp(peek(), '+') || isOp(peek(), '-')) {
            const bool negate = m_tokens[m_at++].op == '-';
            const Index operand = deeper([this] { return unary(); });
            if (!operand || !negate) return operand;
            return add({.type = Node::Type::negate, .left = *operand});
        }
        return power();
    }

    // The exponent is read by unary(), which allows 2^-1 and makes powers group from the right:
    // 2^3^2 is 2^9 = 512. The base comes from postfix(), so 50%^2 is 0.5^2 = 0.25.
    Index power()
    {
        const Index base = postfix();
        if (!base || !isOp(peek(), '^')) return base;
        ++m_at;
        const Index exponent = deeper([this] { return unary(); });
        if (!exponent) return std::nullopt;
        return add({.type = Node::Type::binary, .op = '^', .left = *base, .right = *exponent});
    }

    bool percentAhead() const
    {
        if (!isOp(peek(), '%')) return false;
        const Token* next = peek(1);
        return !next || next->type == Type::op || next->type == Type::close;
    }

    // Percents may be repeated: the first % of 50%% stands before an operator and the second
    // before the end, so both count and give 0.005.
    Index postfix()
    {
        Index operand = primary();
        while (operand && percentAhead()) {
            ++m_at;
            operand = add({.type = Node::Type::percent, .left = *operand});
        }
        return operand;
    }

    Index primary()
    {
        const Token* token = peek();
        if (!token) return std::nullopt;
        switch (token->type) {
        case Type::number: ++m_at; return add({.type = Node::Type::number, .number = token->number});
        case Type::name:
            ++m_at;
            if (token->name == "pi") return add({.type = Node::Type::pi});
            // sqrt needs its parentheses, so "sqrt 9" is an error. The opening one is only looked
            // at here, since group() steps over it.
            if (const Token* next = peek(); token->name == "sqrt" && next && next->type == Type::open) {
                const Index inside = group();
                if (!inside) return std::nullopt;
                return add({.type = Node::Type::sqrt, .left = *inside});
            }
            return std::nullopt;
        case Type::open: return group();
        case Type::op:
        case Type::close: return std::nullopt;
        }
        return std::nullopt;
    }

    // Call only with the read position on an opening parenthesis, which is skipped unchecked. A
    // missing closing one is an error. The group leaves no node of its own, so "(5)" gives the
    // same list as "5".
    Index group()
    {
        ++m_at;  // the opening parenthesis
        const Index inside = deeper([this] { return expression(); });
        if (!inside || !peek() || peek()->type != Type::close) return std::nullopt;
        ++m_at;
        return inside;
    }

    std::span<const Token> m_tokens;
    Expression& m_out;
    std::size_t m_at = 0;
    int m_depth = 0;
};

// The parser writes straight into the local expression, which is thrown away half filled on an
// error. An empty span fails too, so a parsed expression has at least one node.
std::optional<Expression> Expression::parse(std::span<const Token> tokens)
{
    Expression expression;
    if (Parser(tokens, expression).whole()) return expression;
    return std::nullopt;
}

// Needs at least one node, as a successful parse() guarantees; with none the index would wrap
// around.
bool Expression::isCalculation() const
{
    // The root is the last node; signs are the only nodes that pass the question down to their operand.
    std::size_t at = m_nodes.size() - 1;
    while (m_nodes[at].type == Node::Type::negate) at = m_nodes[at].left;
    // -(5) leads to the number 5 and is no calculation; pi, 5% and -2^2 are.
    return m_nodes[at].type != Node::Type::number;
}

namespace {

using Value = std::variant<double, Failure>;

// Computes one binary operator on finite or infinite operands and turns results that can't be
// shown into failures.
Value apply(char op, double a, double b)
{
    double result = 0;
    switch (op) {
    case '+': result = a + b; break;
    case '-': result = a - b; break;
    case '*': result = a * b; break;
    case '/':
        if (b == 0) return Failure::divisionByZero;
        result = a / b;
        break;
    case '%':
        if (b == 0) return Failure::divisionByZero;
        // fmod keeps the sign of the left operand: -7 % 3 is -1, not 2.
        result = std::fmod(a, b);
        break;
    case '^':
        // Zero to a negative power is a division by zero; pow() would return infinity, which would
        // be reported as an overflow.
        if (a == 0 && b < 0) return Failure::divisionByZero;
        result = std::pow(a, b);
        // A negative base with a fractional exponent, as (-8)^0.5, has no real result. This comes
        // before the last check, which would call the NaN an overflow.
        if (std::isnan(result)) return Failure::invalid;
        break;
    default: return Failure::invalid;
    }
    if (!std::isfinite(result)) return Failure::overflow;
    return result;
}

}  // namespace

std::variant<double, Failure> Expression::compute() const
{
    // Operands come before the nodes that use them, so one pass in order evaluates the tree; a failure passes up
    // unchanged, the left operand's first.
    std::vector<Value> values;
    // `operand` and `right` below point into this list, so it must not move while the loop appends
    // to it.
    values.reserve(m_nodes.size());
    for (const Node& node : m_nodes) {
        // Numbers and pi have no operand. Their `left` is still 0, which for the first node would
        // point into an empty list.
        const Value* operand = node.type == Node::Type::number || node.type == Node::Type::pi ? nullptr
                                                                                              : &values[node.left];
        if (operand && std::holds_alternative<Failure>(*operand)) {
            values.push_back(*operand);
            continue;
        }
        const double a = operand ? std::get<double>(*operand) : 0;
        switch (node.type) {
        case Node::Type::number: values.push_back(node.number); break;
        case Node::Type::pi: values.push_back(std::numbers::pi); break;
        case Node::Type::negate: values.push_back(-a); break;
        // A percent is a hundredth of its operand, whatever surrounds it: 200 + 10% is 200.1 here.
        case Node::Type::percent: values.push_back(a / 100); break;
        case Node::Type::sqrt:
            if (a < 0) values.push_back(Failure::invalid);
            else values.push_back(std::sqrt(a));
            break;
        case Node::Type::binary: {
            const Value& right = values[node.right];
            if (std::holds_alternative<Failure>(right)) values.push_back(right);
            else values.push_back(apply(node.op, a, std::get<double>(right)));
            break;
        }
        }
    }
    return values.back();
}

}  // namespace skerrow::QuickCalc
