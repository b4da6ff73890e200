-- A small JSON reader and writer for the configuration files and the gateway's messages.
-- decode returns the value, or nil and a message; it never raises on bad input.
local M = {}

local escapes = { ['"'] = '"', ["\\"] = "\\", ["/"] = "/", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t" }

local function utf8_char(code)
    if code < 0 or code > 0x10FFFF then
        return "?"
    end
    return utf8.char(code)
end

local decode_value

local function skip(s, i)
    return s:find("[^ \t\r\n]", i) or #s + 1
end

local function decode_string(s, i)
    local out = {}
    local j = i + 1
    while true do
        local c = s:sub(j, j)
        if c == "" then
            return nil, "unterminated string"
        elseif c == '"' then
            return table.concat(out), j + 1
        elseif c == "\\" then
            local e = s:sub(j + 1, j + 1)
            if e == "u" then
                local hex = s:sub(j + 2, j + 5)
                if not hex:match("^%x%x%x%x$") then
                    return nil, "bad \\u escape"
                end
                local code = tonumber(hex, 16)
                j = j + 6
                if code >= 0xD800 and code <= 0xDBFF and s:sub(j, j + 1) == "\\u" then
                    local low = tonumber(s:sub(j + 2, j + 5), 16)
                    if low and low >= 0xDC00 and low <= 0xDFFF then
                        code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00)
                        j = j + 6
                    end
                end
                out[#out + 1] = utf8_char(code)
            elseif escapes[e] then
                out[#out + 1] = escapes[e]
                j = j + 2
            else
                return nil, "bad escape"
            end
        else
            local k = s:find('["\\]', j)
            if k == nil then
                return nil, "unterminated string"
            end
            out[#out + 1] = s:sub(j, k - 1)
            j = k
        end
    end
end

function decode_value(s, i, depth)
    if depth > 100 then
        return nil, "nested too deeply"
    end
    i = skip(s, i)
    local c = s:sub(i, i)
    if c == "{" then
        local obj = {}
        i = skip(s, i + 1)
        if s:sub(i, i) == "}" then
            return obj, i + 1
        end
        while true do
            if s:sub(i, i) ~= '"' then
                return nil, "object key expected"
            end
            local key, ni = decode_string(s, i)
            if key == nil then
                return nil, ni
            end
            i = skip(s, ni)
            if s:sub(i, i) ~= ":" then
                return nil, "':' expected"
            end
            local value
            value, i = decode_value(s, i + 1, depth + 1)
            if value == nil and type(i) == "string" then
                return nil, i
            end
            obj[key] = value
            i = skip(s, i)
            local d = s:sub(i, i)
            if d == "}" then
                return obj, i + 1
            elseif d ~= "," then
                return nil, "',' or '}' expected"
            end
            i = skip(s, i + 1)
        end
    elseif c == "[" then
        local arr = {}
        i = skip(s, i + 1)
        if s:sub(i, i) == "]" then
            return arr, i + 1
        end
        while true do
            local value
            value, i = decode_value(s, i, depth + 1)
            if value == nil and type(i) == "string" then
                return nil, i
            end
            arr[#arr + 1] = value
            i = skip(s, i)
            local d = s:sub(i, i)
            if d == "]" then
                return arr, i + 1
            elseif d ~= "," then
                return nil, "',' or ']' expected"
            end
            i = i + 1
        end
    elseif c == '"' then
        return decode_string(s, i)
    elseif s:sub(i, i + 3) == "true" then
        return true, i + 4
    elseif s:sub(i, i + 4) == "false" then
        return false, i + 5
    elseif s:sub(i, i + 3) == "null" then
        return M.null, i + 4
    else
        local num = s:match("^-?%d+%.?%d*[eE]?[-+]?%d*", i)
        if num == nil or num == "" or tonumber(num) == nil then
            return nil, "unexpected character at " .. i
        end
        return tonumber(num), i + #num
    end
end

-- JSON null decodes to this value, so arrays keep their length.
M.null = setmetatable({}, { __tostring = function() return "null" end })

function M.decode(text)
    if type(text) ~= "string" then
        return nil, "not a string"
    end
    local value, i = decode_value(text, 1, 0)
    if value == nil then
        return nil, i
    end
    if skip(text, i) <= #text then
        return nil, "trailing characters"
    end
    return value
end

local function encode_string(s)
    return '"' .. s:gsub('[%c"\\]', function(c)
        local map = { ['"'] = '\\"', ["\\"] = "\\\\", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t" }
        return map[c] or string.format("\\u%04x", c:byte())
    end) .. '"'
end

function M.encode(value, depth)
    depth = depth or 0
    if depth > 100 then
        error("json.encode: nested too deeply", 2)
    end
    local t = type(value)
    if value == nil or value == M.null then
        return "null"
    elseif t == "boolean" then
        return value and "true" or "false"
    elseif t == "number" then
        if value ~= value or value == math.huge or value == -math.huge then
            return "null"
        end
        if math.type(value) == "integer" then
            return string.format("%d", value)
        end
        return string.format("%.14g", value)
    elseif t == "string" then
        return encode_string(value)
    elseif t == "table" then
        if #value > 0 or next(value) == nil then
            local parts = {}
            for i = 1, #value do
                parts[i] = M.encode(value[i], depth + 1)
            end
            return "[" .. table.concat(parts, ",") .. "]"
        end
        local keys = {}
        for k in pairs(value) do
            keys[#keys + 1] = tostring(k)
        end
        table.sort(keys)
        local parts = {}
        for _, k in ipairs(keys) do
            parts[#parts + 1] = encode_string(k) .. ":" .. M.encode(value[k], depth + 1)
        end
        return "{" .. table.concat(parts, ",") .. "}"
    end
    error("json.encode: cannot encode a " .. t, 2)
end

return M
